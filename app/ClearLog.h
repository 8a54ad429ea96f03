#pragma once
// Prunes the day folders the loggers leave behind: under each log root only the newest year
// stays, and in it the seven newest day folders. Runs once per run, after sign-in, on its own
// thread. Folders whose names are not numbers are never removed.

#include <QMap>
#include <QObject>
#include <QString>
#include <QThread>

class ClearLog : public QObject {
    Q_OBJECT
public:
    static constexpr int kKeptDays = 7;

    // An empty folder means the user's log folder.
    explicit ClearLog(const QString& folder = QString(), QObject* parent = nullptr);

    QString logRoot() const { return m_logRoot; }
    QString transportRoot() const { return m_transportRoot; }

    // Keeps the newest year of `root` and the newest days in it.
    static void cleanRoot(const QString& root, int keptDays = kKeptDays);
    // Removes every numbered subfolder but the largest; returns the kept one (empty if none).
    static QString keepNewestNumbered(const QString& folder);
    // Keeps the newest `budget` day folders of a year folder, walking months newest first.
    static void keepNewestDays(const QString& yearFolder, int budget);

signals:
    void DeleteFilePath(QString path);

private:
    QString m_logRoot;
    QString m_transportRoot;
};

class ClearLogThread : public QThread {
    Q_OBJECT
public:
    explicit ClearLogThread(QObject* parent = nullptr);

signals:
    void ClearLogFinished();
    void DeleteFilePath(QString path);

protected:
    void run() override;
};
