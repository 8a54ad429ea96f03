#pragma once
// Makers of the windows, controllers and requests that the standalone-window manager and the
// work-page bridge start but that belong to other subsystems. Each owner installs its entry at
// start-up; an empty entry turns the operation into a logged no-op. Tests install stubs.
//
// The manager reaches the made objects only through Qt's meta-object system, so a class fits an
// entry when it offers, as signals and as slots or Q_INVOKABLE methods, the names listed beside
// the entry. The manager owns what an entry returns (no parent) and deletes it deferred.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/AttachItemInfo.h"
#include "org/GroupRecords.h"

class QWidget;

// A chat group's members as the member read answers.
struct PagesGroupMembers {
    bool ok = false;
    QString msg;
    QString groupId;
    QStringList memberIds;
};

// What the discussion group of a task needs of the task.
struct PagesTaskPeople {
    bool ok = false;
    QString taskId;
    QString showId;
    QString name;
    QString creatorId;
    QString managerId;
    QStringList partnerIds;
};

// The server's answer to the deletion of all records of a conversation.
struct PagesChatDeleteResult {
    bool ok = false;
    QString chatObjId;
    int chatType = 0;
};

struct PagesProjectDetail {
    bool ok = false;
    QString msg;
    QString uuid;
    QString name;
    QString creatorId;
    QStringList partnerIds;
};

struct PagesFactory {
    // Single windows. End: destroyed() unless said otherwise.
    std::function<QWidget*()> personalInformation;   // setCurrentPage(int)
    std::function<QWidget*()> setHeadImage;
    std::function<QWidget*()> cultureWallSearch;
    std::function<QWidget*()> advice;
    std::function<QObject*()> presidentWishes;       // raiseWindow(); end sig_finished()
    std::function<QWidget*()> separationMgr;         // end sigDel()
    std::function<QWidget*()> smsPrompt;
    std::function<QWidget*()> groupMsgUnreadList;
    // slotDelRecordSuccessUpdate(); deleteMessageManagerSelf(), sigMsgContentWebLoaded(bool),
    // showChatWindow(UserChatWidgetType,QString)
    std::function<QWidget*()> messageManager;
    // Typed calls into those two windows, so a changed signature fails to compile: the read and
    // unread members of one group message, and the conversation the history shows.
    std::function<void(QWidget* list, const QString& msgId, const QString& chatObjId, int chatType)>
        queryGroupMsgUnread;
    std::function<void(QWidget* history, const QString& chatObjId, int chatType)> setHistoryChatObject;
    // Keyed and listed windows.
    std::function<QWidget*(const QString& userId)> otherPersonInfo; // userId(); sigCloseOtherPersonInfoWidget(QString)
    std::function<QWidget*(int kind)> createPost;            // newPostClose(), sigReFresh()
    std::function<QWidget*(int kind)> createColleagueCircle; // sigCloseCircleWin(), sigUpdateCircle()

    // Task windows and operations.
    // setWindowTitleText, setOperationName, setSubject, setDescription (QString), setParentTaskId(QString),
    // setParentTaskType(int), setManagers(QStringList), setAttachments(QList<AttachItemInfo>); winClosed()
    std::function<QWidget*()> createNewTask;
    std::function<QObject*(const QString& taskId, int groupType)> cloneTask;  // winClosed()
    std::function<QObject*(const QString& taskId)> modifyTaskMembers;       // sigCloseTaskModifyMems()
    // taskId(); showParentTaskSelectWin(); sigChangeParentTaskEnd(QString)
    std::function<QObject*(const QString& taskId, const QString& parentTaskId)> changeParentTask;
    // taskId(); closeChangePlanEndDateWin()
    std::function<QWidget*(const QString& taskId, double planEndDate)> changePlanEndDate;
    // taskId(); showPersonSingleSelectWin(); sigTaskMgrTransferEnd(QString)
    std::function<QObject*(const QString& taskId, const QString& managerId)> taskTransfer;
    // taskId(); raiseModifyWindow(); sigCloseTaskModify(QString)
    std::function<QObject*(const QString& taskId)> taskModify;
    std::function<QWidget*(int type)> quorTarget; // loadTemplate()
    // The task diagram page, made, shown maximised and with its first load started.
    std::function<QWidget*()> quorDiagram;
    // showOperateWindow(); sig_groupOperateFinished(bool,QString). Opens the group window itself.
    std::function<QObject*(const GroupDetailInfo& group, const QList<GroupMemberInfo>& members)> groupManager;
    // Opens a page's picture or attachment; end sigTaskAttOperEnd(). The opening is a typed call.
    std::function<QObject*(const QString& url)> taskAttachmentOperation;
    std::function<void(QObject* operation, const QString& url)> openTaskAttachment;

    // Requests: each calls `done` once, on the main thread, possibly before it returns, and
    // returns the object doing the work (or null).
    std::function<QObject*(const QString& groupId, std::function<void(const PagesGroupMembers&)> done)>
        fetchGroupMembers;
    std::function<QObject*(const QString& taskId, std::function<void(const PagesTaskPeople&)> done)>
        fetchTaskPeople;
    std::function<QObject*(const QString& userId, const QString& chatObjId, int chatType,
                           std::function<void(const PagesChatDeleteResult&)> done)>
        deleteChatOnServer;
    std::function<QObject*(const QString& projectId, std::function<void(const PagesProjectDetail&)> done)>
        fetchProjectDetail;

    // Plain services.
    std::function<bool(int sessionType, const QString& chatObjId)> deleteLocalChatRecords;
    std::function<void(bool withComments, bool withUnread)> startTaskSync;
    std::function<void(int chatType, const QString& id)> chatTo;
    std::function<void(const QString& projectId, const QString& projectName)> openProjectDetail;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static PagesFactory& instance();
    // Logs the operation that an empty entry skipped.
    static void logMissing(const char* entry);
    // Logs a call by name into a made object that found no such method: the one place a
    // changed signature of another subsystem's window shows.
    static void logFailedCall(bool invoked, const char* method);
};
