#pragma once
// The signal hub of the task pages: the task work page and the detail tab window tell each other
// when one of them stored the unsubmitted comment of a task, so that the comment follows the user
// from one window to the other. Made by the task work page, with it as parent.

#include <QObject>
#include <QString>

#include "task/pages/TaskPageTypes.h"

class TaskWorkInnerSingal : public QObject {
    Q_OBJECT
public:
    explicit TaskWorkInnerSingal(QObject* parent = nullptr);
    ~TaskWorkInnerSingal() override;
    // The hub the task work page made; null before and after.
    static TaskWorkInnerSingal* instance();

signals:
    void sigPageNeedSaveUnSubmitComment(QString taskid);
    void sigPageNeedSetUnSubmitComment(UnCommitOperFrom operFrom, QString taskid);
};
