#pragma once
// The controller of one discussion-group operation: opens the editor for a new group (mode 0) or
// an existing one (mode 1), runs the server actions in order once the user confirms, reports a
// failure in a message box and ends with sig_groupOperateFinished. Its creator deletes it then.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "org/GroupRecords.h"
#include "ui/frame/StandaloneWindow.h"

class GroupOperateWindow;

class GroupManager : public QObject, public StandaloneWindow {
    Q_OBJECT
public:
    void raiseWindow() override;
    enum Mode { ModeCreate = 0, ModeManage = 1 };
    using WindowFactory = std::function<GroupOperateWindow*(
        const GroupDetailInfo& record, const QList<GroupMemberInfo>& members, int mode, bool modal)>;

    GroupManager(const GroupDetailInfo& record, const QList<GroupMemberInfo>& members, int mode, bool modal,
                 QObject* parent);
    ~GroupManager() override;

    // Opens the window (separate from construction so that the creator can connect first).
    void start();
    void showOperateWindow();
    QString groupId() const { return m_groupId; }
    QStringList initialMemberIds() const { return m_initialIds; }
    GroupOperateWindow* window() const { return m_window; }

    // Makes the editor windows; empty: the real editor. Tests install their own.
    static WindowFactory& windowFactory();

signals:
    void sig_groupOperateFinished(bool isSucceed, QString grpId);

public slots:
    void handleOperateStarted();
    void handleOperateCanceled();

private:
    void create();
    void update();
    void fail(const QString& prefix, const QString& msg);
    void finish(bool ok);

    GroupDetailInfo m_record;
    QList<GroupMemberInfo> m_members;
    QStringList m_initialIds;
    int m_mode;
    bool m_modal;
    QString m_groupId;
    GroupOperateWindow* m_window = nullptr;
    bool m_finished = false;
};
