#pragma once
// A node's task status with its progress, and the identifier of the picture that shows it.
#include <QString>

#include "diagram/qquorcore_export.h"

enum TaskStatus {
    TaskStatusUnknown = 0,
    TaskStatusCancel = 1,
    TaskStatusFinish = 2,
    TaskStatusFinishDelay = 3,
    TaskStatusPostpone = 4,
    TaskStatusRunning = 5,
    TaskStatusWaiting = 6,
    TaskStatusWaitingAgree = 7,
};

class QQUORCORE_EXPORT TaskStatusInfo {
public:
    // Both stored as given, without range checks.
    TaskStatusInfo(TaskStatus status, int progress);
    explicit TaskStatusInfo(const QString& identifier);

    QString identifier() const;
    TaskStatus status() const;
    int progress() const;
    bool isStatusVaild() const;
    // Only 0..7; anything else is ignored.
    void setStatus(TaskStatus status);
    // Only 0..100; anything else is ignored.
    void setProgress(int progress);
    void updateIdentifier();
    QString iconPath() const;

    static QString identifierByStatusAndProgress(TaskStatus status, int progress);

private:
    QString m_identifier;
    TaskStatus m_status = TaskStatusUnknown;
    int m_progress = 0;
};
