// Named file loggers: direct writes under a per-logger lock, rotation by size and by day.
#include "app/FileLogger.h"

#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QDir>
#include <QMutex>
#include <QUrl>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
QMutex& registryMutex() {
    static QMutex m;
    return m;
}

std::function<QDateTime()>& clockFn() {
    static std::function<QDateTime()> fn;
    return fn;
}

std::string dayFolder(const QDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d/", d.year(), d.month(), d.day());
    return buf;
}
} // namespace

void FileLogger::setClockForTesting(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

QDateTime FileLogger::now() { return clockFn() ? clockFn()() : QDateTime::currentDateTime(); }

FileLogger::FileLogger() { m_lock.create(); }

FileLogger::~FileLogger() { close(); }

void FileLogger::init(const QByteArray& rootFolder, const QByteArray& name, int threshold, bool queued,
                      int64_t maxSize) {
    m_rootFolder = rootFolder.toStdString();
    if (m_rootFolder.empty() || (m_rootFolder.back() != '/' && m_rootFolder.back() != '\\'))
        m_rootFolder += '/';
    m_name = name.toStdString();
    m_threshold = threshold;
    m_queued = queued;
    m_maxSize = maxSize;
    m_wake.create(&m_lock);
    m_lock.lock();
    openDayFolder();
    rotate();
    m_initialised = true;
    m_lock.unlock();
}

void FileLogger::close() {
    m_writerRunning = false;
    m_wake.signal();
    m_lock.lock();
    m_initialised = false;
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_queue.clear();
    m_lock.unlock();
    m_wake.close();
}

void FileLogger::openDayFolder() {
    if (m_file) {
        std::fflush(m_file);
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_currentDay = now().date();
    m_currentFolder = m_rootFolder + dayFolder(m_currentDay);
}

void FileLogger::rotate() {
    const std::string oldPath = m_currentFolder + m_name + ".log";
    if (m_file) {
        std::fflush(m_file);
        std::fclose(m_file);
        m_file = nullptr;
    }
    const QDateTime t = now();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "_%04d-%02d-%02d-%02d-%02d-%02d.log", t.date().year(),
                  t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second());
    std::rename(oldPath.c_str(), (oldPath + stamp).c_str());
    openDayFolder();
    // mkpath has no prefix limit, so a deep home folder (up to PATH_MAX) still gets its logs.
    QDir().mkpath(QString::fromLocal8Bit(m_currentFolder.c_str()));
    // Logs name colleagues and conversations: owner-only, like the folders they are in.
    const int fd =
        ::open((m_currentFolder + m_name + ".log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    m_file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (fd >= 0 && !m_file)
        ::close(fd);
    m_size = 0;
}

void FileLogger::writeLine(const std::string& line, const QDate& day) {
    if (!m_file)
        return;
    // The file is this logger's alone (made empty when opened), so its size is what was written:
    // no stat of it for every line.
    m_size += int64_t(std::fwrite(line.data(), 1, line.size(), m_file));
    std::fflush(m_file);
    if (m_size > m_maxSize || day != m_currentDay)
        rotate();
}

void FileLogger::print(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprint(level, format, args);
    va_end(args);
}

void FileLogger::vprint(int level, const char* format, va_list args) {
    // The inert logger drops lines quietly: before sign-in lines go to the pre-login folder, so
    // only a request after shutdown ends here.
    if (!m_initialised)
        return;
    if (!isLevelEnabled(level))
        return;
    const QDateTime t = now();
    char head[64];
    std::snprintf(head, sizeof head, "[%04d-%02d-%02d %02d:%02d:%02d:%03d]", t.date().year(),
                  t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second(),
                  t.time().msec());
    char body[4096];
    std::vsnprintf(body, sizeof body, format ? format : "", args);
    std::string line;
    line.reserve(64 + sizeof body);
    line.append(head).append(body).append("\n");
    m_lock.lock();
    if (!m_initialised) {
        // Closed while this line was being built.
        m_lock.unlock();
        return;
    }
    if (m_queued) {
        m_queue.push_back(std::move(line));
        const bool wake = m_queue.size() > 9;
        m_lock.unlock();
        if (wake)
            m_wake.signal();
        return;
    }
    writeLine(line, t.date());
    m_lock.unlock();
}

void FileLogger::setThreshold(int threshold) { m_threshold = threshold; }

bool FileLogger::isLevelEnabled(int level) const { return level > 0 && level <= m_threshold; }

void FileLogger::writerLoop() {
    m_writerRunning = true;
    while (m_writerRunning) {
        m_wake.waitFor(2);
        for (;;) {
            m_lock.lock();
            if (m_queue.empty()) {
                m_lock.unlock();
                break;
            }
            std::string line = std::move(m_queue.front());
            m_queue.pop_front();
            writeLine(line, now().date());
            m_lock.unlock();
        }
    }
}

void FileLogger::stopWriter() {
    m_writerRunning = false;
    m_wake.signal();
}

QByteArray FileLogger::currentFilePath() const {
    return QByteArray::fromStdString(m_currentFolder + m_name + ".log");
}

LoggerRegistry* LoggerRegistry::instance() {
    static std::atomic<LoggerRegistry*> inst{nullptr};
    if (LoggerRegistry* r = inst.load(std::memory_order_acquire))
        return r;
    QMutexLocker l(&registryMutex());
    if (!inst.load())
        inst.store(new LoggerRegistry, std::memory_order_release);
    return inst.load();
}

FileLogger* LoggerRegistry::inert() {
    if (!m_inert)
        m_inert = new FileLogger;
    return m_inert;
}

QString LoggerRegistry::defaultRoot() {
    // The folder is the documents folder (from HOME and XDG_CONFIG_HOME), the user's id and some
    // folder checks: too much to look up for every line, and it changes only with those.
    const QString user = apiUserId();
    const QByteArray home = qgetenv("HOME");
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    if (!m_defaultRoot.isEmpty() && user == m_defaultUser && home == m_defaultHome &&
        configHome == m_defaultConfigHome)
        return m_defaultRoot;
    ++m_defaultLookups;
    // No user signed in yet: the lines of the start and of sign-in belong to the pre-login log,
    // not to nowhere.
    QString root = logDir();
    if (root.isEmpty())
        root = logBeforeLoginDir();
    m_defaultLoggers.clear();
    // A folder that cannot be made now is looked for again with the next line.
    m_defaultRoot = root;
    m_defaultUser = user;
    m_defaultHome = home;
    m_defaultConfigHome = configHome;
    return root;
}

FileLogger* LoggerRegistry::getLogger(const QString& name, const QString& folder, int threshold,
                                      bool queued) {
    QMutexLocker l(&registryMutex());
    if (m_shutdown)
        return inert();
    const QString n = name.isEmpty() ? QString::fromLatin1(LogName::Default) : name;
    const QString root = folder.isEmpty() ? defaultRoot() : folder;
    if (root.isEmpty())
        return inert();
    if (folder.isEmpty()) {
        auto known = m_defaultLoggers.find(n);
        if (known != m_defaultLoggers.end())
            return known->second;
    }
    // Keyed by the resolved folder: after an account switch the empty folder names another
    // user's log folder, and the lines must follow it.
    const QString key = root + QLatin1Char('\n') + n;
    auto it = m_loggers.find(key);
    FileLogger* logger = it != m_loggers.end() ? it->second : nullptr;
    if (!logger) {
        logger = new FileLogger;
        logger->init(root.toLocal8Bit(), n.toLocal8Bit(), threshold, queued, m_maxSize);
        m_loggers.emplace(key, logger);
    }
    if (folder.isEmpty())
        m_defaultLoggers.emplace(n, logger);
    return logger;
}

void LoggerRegistry::closeAll() {
    QMutexLocker l(&registryMutex());
    for (auto& kv : m_loggers) {
        kv.second->stopWriter();
        kv.second->close();
        m_retired.push_back(kv.second);
    }
    m_loggers.clear();
    m_defaultLoggers.clear();
}

void LoggerRegistry::shutdown() {
    closeAll();
    QMutexLocker l(&registryMutex());
    m_shutdown = true;
}

void LoggerRegistry::setMaxSizeForTesting(int64_t bytes) {
    QMutexLocker l(&registryMutex());
    m_maxSize = bytes > 0 ? bytes : 10485760;
}

void LoggerRegistry::resetForTesting() {
    closeAll();
    QMutexLocker l(&registryMutex());
    m_shutdown = false;
}

FileLogger* qvLog(const char* name) {
    return LoggerRegistry::instance()->getLogger(QString::fromLatin1(name), QString(), 5, false);
}

QString maskSecret(const QString& text, const QString& secret) {
    if (secret.isEmpty())
        return text;
    QString out = text;
    out.replace(secret, QStringLiteral("***"));
    // Secrets also reach logs inside URLs and form bodies, percent-encoded.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
    if (encoded != secret)
        out.replace(encoded, QStringLiteral("***"), Qt::CaseInsensitive);
    return out;
}
