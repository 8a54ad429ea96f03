// Named file loggers: direct writes under a per-logger lock, rotation by size and by day.
#include "app/FileLogger.h"

#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QDir>
#include <QMutex>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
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

int FileLogger::stamp(char* out, QDate& day) {
    int year, month, date, hour, minute, second, msec;
    if (clockFn()) {
        const QDateTime t = clockFn()();
        day = t.date();
        year = day.year(), month = day.month(), date = day.day();
        hour = t.time().hour(), minute = t.time().minute(), second = t.time().second();
        msec = t.time().msec();
    } else {
        // The local date and time of a second is worked out once (with the time zone looked at
        // again); the lines within that second take it and their milliseconds.
        struct Second {
            qint64 epoch = std::numeric_limits<qint64>::min();
            QDate day;
            int hour = 0, minute = 0, second = 0;
        };
        static thread_local Second last;
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        const qint64 epoch = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
        if (epoch != last.epoch) {
            const QDateTime t = QDateTime::fromMSecsSinceEpoch(epoch * 1000);
            last.epoch = epoch;
            last.day = t.date();
            last.hour = t.time().hour(), last.minute = t.time().minute(), last.second = t.time().second();
        }
        day = last.day;
        year = day.year(), month = day.month(), date = day.day();
        hour = last.hour, minute = last.minute, second = last.second;
        msec = int(ms - epoch * 1000);
    }
    const int n = std::snprintf(out, kStampLength + 1, "[%04d-%02d-%02d %02d:%02d:%02d:%03d]", year, month,
                                date, hour, minute, second, msec);
    return n < 0 ? 0 : std::min(n, kStampLength);
}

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

void FileLogger::writeLine(const char* line, size_t length, const QDate& day) {
    if (!m_file)
        return;
    // The file is this logger's alone (made empty when opened), so its size is what was written:
    // no stat of it for every line.
    m_size += int64_t(std::fwrite(line, 1, length, m_file));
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
    QDate day;
    // "[yyyy-MM-dd hh:mm:ss:zzz]", the message cut at 4095 bytes, a line feed.
    char line[kStampLength + kBodyBytes + 1];
    const int head = stamp(line, day);
    std::vsnprintf(line + head, kBodyBytes, format ? format : "", args);
    size_t length = size_t(head) + std::strlen(line + head);
    line[length++] = '\n';
    m_lock.lock();
    if (!m_initialised) {
        // Closed while this line was being built.
        m_lock.unlock();
        return;
    }
    if (m_queued) {
        m_queue.emplace_back(line, length);
        const bool wake = m_queue.size() > 9;
        m_lock.unlock();
        if (wake)
            m_wake.signal();
        return;
    }
    writeLine(line, length, day);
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
            writeLine(line.data(), line.size(), now().date());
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

bool isSecretFieldName(const QString& name) {
    for (const char* secret : {"password", "token", "pwd", "passwd"})
        if (name.compare(QLatin1String(secret), Qt::CaseInsensitive) == 0)
            return true;
    return false;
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
