#pragma once
// Named file loggers: one text file per (root folder, name) in a folder of the day, rotated at
// 10 MiB or at a change of day. Get one from the registry and print:
//   LoggerRegistry::instance()->getLogger("infoLog", QString(), 5, false)->print(3, "[Action] %s", ...);
// Never pass a password or the session token to print: mask it first (maskSecret).

#include <QByteArray>
#include <QString>

#include <QDateTime>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Win32Event.h"
#include "app/Win32Mutex.h"

// Logger names used across the client.
namespace LogName {
inline constexpr const char* Info = "infoLog";
inline constexpr const char* Sql = "sqlLog";
inline constexpr const char* Udp = "udpLog";
inline constexpr const char* Msg = "msgLog";
inline constexpr const char* HardDiskStat = "MacHardDiskStat";
inline constexpr const char* LoginInfo = "actLoginInfo";
inline constexpr const char* Default = "qvlogger";
} // namespace LogName

class FileLogger {
public:
    FileLogger();
    ~FileLogger();

    void init(const QByteArray& rootFolder, const QByteArray& name, int threshold, bool queued,
              int64_t maxSize);
    void close();

    void print(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void vprint(int level, const char* format, va_list args);

    void setThreshold(int threshold);
    bool isLevelEnabled(int level) const;
    bool isInitialised() const { return m_initialised.load(); }

    // Body of a writer thread for a queued logger.
    void writerLoop();
    void stopWriter();

    // The file being written, for tests and diagnostics.
    QByteArray currentFilePath() const;

    // Local time used for stamps, day folders and rotation names; tests set a fake clock so
    // no test waits for midnight. An empty function restores the real clock.
    static void setClockForTesting(std::function<QDateTime()> clock);
    static QDateTime now();

private:
    void openDayFolder();
    void rotate();
    // Writes one line, then starts a new file past the size or on a new day (`day`: now).
    void writeLine(const char* line, size_t length, const QDate& day);
    // Writes the line's time stamp (kStampLength characters and a NUL) and gives its day.
    static int stamp(char* out, QDate& day);

    static constexpr int kStampLength = 25;
    static constexpr int kBodyBytes = 4096;

    std::string m_name;
    std::string m_currentFolder;
    QDate m_currentDay;
    int64_t m_size = 0;
    std::string m_rootFolder;
    int m_threshold = 5;
    bool m_queued = false;
    int64_t m_maxSize = 10485760;
    FILE* m_file = nullptr;
    Win32Mutex m_lock;
    Win32Event m_wake;
    std::deque<std::string> m_queue;
    std::atomic<bool> m_writerRunning{false};
    std::atomic<bool> m_initialised{false};
};

class LoggerRegistry {
public:
    static LoggerRegistry* instance();

    // Never null; no folder before sign-in: the pre-login folder; after shutdown: the inert one.
    FileLogger* getLogger(const QString& name, const QString& folder, int threshold = 5, bool queued = false);
    void closeAll();
    void shutdown();

    // Rotation size of loggers created from now on; 0 restores 10 MiB. Tests only.
    void setMaxSizeForTesting(int64_t bytes);
    // Clears the shutdown mark. Tests only.
    void resetForTesting();
    // How often the default folder was looked up (user id, documents folder, folder checks).
    // Tests only.
    int defaultFolderLookups() const { return m_defaultLookups; }

private:
    LoggerRegistry() = default;
    FileLogger* inert();
    // The folder of loggers asked for without one: the signed-in user's log folder, else the
    // pre-login one. Looked up again only when the user or the home folder changes.
    QString defaultRoot();

    // What the default folder was resolved for, and the loggers in it by name.
    QString m_defaultRoot;
    QString m_defaultUser;
    QByteArray m_defaultHome;
    QByteArray m_defaultConfigHome;
    std::map<QString, FileLogger*> m_defaultLoggers;
    int m_defaultLookups = 0;

    std::map<QString, FileLogger*> m_loggers;
    // Closed loggers stay allocated: a thread may still hold the pointer it got a moment ago.
    std::vector<FileLogger*> m_retired;
    int64_t m_maxSize = 10485760;
    FileLogger* m_inert = nullptr;
    bool m_shutdown = false;
};

// The registry's usual call: logger `name` in the signed-in user's log folder.
FileLogger* qvLog(const char* name = LogName::Info);

// Replaces a secret in text (token, password) with "***" before it is logged.
QString maskSecret(const QString& text, const QString& secret);
// The names under which requests and pages carry a secret: password, token, pwd, passwd, in any case.
bool isSecretFieldName(const QString& name);
