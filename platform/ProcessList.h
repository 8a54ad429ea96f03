#pragma once
// The ids of the running processes of one program, by the program's file name. On Linux the
// list comes from /proc (each process's executable link); its reader is given one, tests a fake.

#include <QList>
#include <QString>

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // Process ids whose executable file name equals `programName`, ignoring letter case.
    virtual QList<qint64> processIdsOf(const QString& programName) const = 0;
};

class ProcProcessList : public ProcessList {
public:
    explicit ProcProcessList(const QString& procRoot = QStringLiteral("/proc"));
    QList<qint64> processIdsOf(const QString& programName) const override;

private:
    QString m_procRoot;
};
