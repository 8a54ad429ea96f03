#pragma once
// The task page as the work area drives it: the operate panel's task commands and the preview of
// a linked task. TaskWorkForm is the program's; the work area gets it from its page makers.

#include <QString>
#include <QWidget>

class WorkTaskPage : public QWidget {
public:
    enum class Command { NewTask, Sort, ReadAll, ViewOther, Reload, FirstLoad, FocusPreviewed };

    using QWidget::QWidget;

    // `arg` is the sort key (Sort), the colleague (ViewOther) or the task (FocusPreviewed).
    virtual void runCommand(Command command, const QString& arg) = 0;
    // Whether the page previewed the task (then the list is to focus it).
    virtual bool previewTask(const QString& id) = 0;
};
