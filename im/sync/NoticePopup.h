#pragma once
// A notice pop-up at the corner of the screen, as its openers below the main window see it: it
// closes itself, can be clicked and can be told to go after a while. The main window's
// MessageNoticeWidget is the program's; its maker sits above this folder.

#include <QString>
#include <QWidget>

class NoticePopup : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // It hides and then closes itself `ms` from now.
    virtual void startDisappearTimer(int ms) = 0;

signals:
    // The user clicked the notice `id` of kind `type`.
    void sig_mnWidgetClick(QString id, int type);
    // It closed itself (its timer ran out or it was closed); its opener deletes it.
    void releaseSelf();
};
