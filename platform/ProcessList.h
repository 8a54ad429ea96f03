#pragma once
// The ids of the running processes of one program, by the program's file name. On Linux the
// list comes from /proc (each process's executable link); tests install a fake list.

#include <QList>
#include <QString>

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // Process ids whose executable file name equals `programName`, ignoring letter case.
    virtual QList<qint64> processIdsOf(const QString& programName) const = 0;

    // The list in use: the installed one, else the system's.
    static const ProcessList& current();
    // Tests: installs a list (not owned; null restores the system's).
    static void install(const ProcessList* list);
};

class ProcProcessList : public ProcessList {
public:
    explicit ProcProcessList(const QString& procRoot = QStringLiteral("/proc"));
    QList<qint64> processIdsOf(const QString& programName) const override;

private:
    QString m_procRoot;
};

class FakeProcessList : public ProcessList {
public:
    QList<qint64> ids;
    QList<qint64> processIdsOf(const QString&) const override { return ids; }
};
