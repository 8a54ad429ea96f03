#pragma once
// The one object through which the client opens its standalone windows: the own profile, the
// head image, feedback, culture words, about and service terms, other users' cards, post
// editors, attachments, task windows and change operations, the chat history and the deletion of
// all records of a conversation. A window is made on its first request, raised on later ones
// and forgotten when it reports its end: one per kind, or one per user, task or conversation.
// The windows of other subsystems come from the makers of its registry, their requests from the
// PageServices it is given; the manager owns both (no parent) and deletes them deferred. Main
// thread only.

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/AttachItemInfo.h"
#include "app/CommonTypes.h"
#include "app/RunningRequest.h"
#include "ui/frame/StandaloneWindowRegistry.h"
#include "web/AttachSaveItem.h"

class ChatHistoryWindow;
class NewTaskWindow;
class PageServices;
class QWebView;
class QWidget;
class StandaloneWindow;
struct PagesGroupMembers;
struct PagesTaskPeople;
struct PagesChatDeleteResult;

class AlonePageManager : public QObject {
    Q_OBJECT
public:
    // The view of the service-terms dialog, made without parent (the web pages' guarded work
    // view, which this folder cannot make); none: a plain view.
    using WebViewMaker = std::function<QWebView*()>;
    // Without services, the steps that need them are logged and skipped.
    explicit AlonePageManager(PageServices* services = nullptr, WebViewMaker webViewMaker = {},
                              QObject* parent = nullptr);
    ~AlonePageManager() override;

    // The manager the main window made; null before and after.
    static AlonePageManager* instance();

    // Single windows.
    void showProinfoPage();
    void showSetHeadImgWidget();
    void showCultureWallSearchWin(const QString& keyword);
    void showAboutWin();
    void showServiceTerms(const QString& url);
    void showAdviceWin();
    void showPresidentWishes();
    void showSeparationMgr();
    void showSmsPrompt();
    void showGroupMsgUnreadList(const QString& msgId, const QString& chatObjId, int chatType);
    void showOtherPersonInfo(const QString& userId);
    void showCreatePost(int kind);
    void showCreateColleagueCircle(int kind);
    void changeUserLogin();

    // Attachments.
    void saveAttachmentAs(const QString& url, const QString& fileId, const QString& fileName,
                          qulonglong fileSize, FileDownFromModule module);
    void openAttachment(const QString& url, const QString& fileId, const QString& fileName,
                        qulonglong fileSize, FileDownFromModule module);
    void saveAttachmentsTo(const QList<AttachSaveItem>& items, FileDownFromModule module);

    // Task windows.
    void showCreateNewTask(int templateType);
    void showCreateTaskWithMembers(const QStringList& userIds);
    void showCreateChildTask(const QString& parentTaskId, const QString& parentName, int parentTaskType,
                             const QString& parentShowId);
    void showCreateTaskFromText(const QString& subject, const QString& description, int templateType);
    void showCreateTaskFromMail(const QString& subject, const QString& content,
                                const QList<AttachItemInfo>& attachments);
    void showCloneTask(const QString& taskId, int groupType);
    void showModifyTaskMembers(const QString& taskId);
    void showChangeParentTask(const QString& taskId, const QString& parentTaskId, const QString& pageType);
    void showChangePlanEndDate(const QString& taskId, double dateTime);
    void showTaskTransfer(const QString& taskId, const QString& managerId);
    void showTaskModify(const QString& taskId);
    void showQuorTargetWidget(int type);
    // The one task diagram page: made, shown maximised and loaded on the first request, raised later.
    void showQuorWidget();
    QWidget* quorWidget() const;
    void createTaskForGroup(const QString& groupId);
    void createTaskDiscussGroup(const QString& taskId);

    // Chat history and record deletion.
    void showMessageManager(const QString& chatObjId, int chatType);
    void deleteAllChatRecords(const QString& chatObjId, int chatType);

    // Session type of the chat-record store for a chat type code.
    static int sessionTypeFor(int chatType);
    // The about page.
    static QString aboutHtml();

    // What it was given; the work-page bridge reaches them here.
    PageServices* services() const { return m_services; }

    // The windows it opens, and their makers.
    StandaloneWindowRegistry& windows() { return m_windows; }
    // For tests: what is held.
    int heldCount(const QString& kind) const;
    QWidget* historyWindow() const;

signals:
    void sigrefreshPostPage();
    void sigDeleteChatRecordSuccess(QString strChatObjId, UserChatWidgetType chatWidgetType);

public slots:
    void showProinfoPageSetOption(int type);
    void openGuidePlat();
    void slotAttachFileDownFinish(QString fileid, QString filename, QString savepath, QString realsavepath,
                                  int opetype);

private:
    // The window of the key: made on the first request (`made` says so), raised on later ones.
    StandaloneWindow* openWindow(StandaloneWindowKind kind, const QString& id = QString(),
                                 bool* made = nullptr);
    NewTaskWindow* newTaskWindow();
    void onGroupMembersForTask(const PagesGroupMembers& result);
    ChatHistoryWindow* history() const;
    void onHistoryLoaded();
    void onTaskDetailForGroup(const QString& taskId, const PagesTaskPeople& task);
    void onDeleteAllFinished(const QString& requestedId, const PagesChatDeleteResult& result);
    void emitDownload(const QString& fileId, const QString& url, const QString& path, const QString& fileName,
                      qulonglong fileSize, int operation, FileDownFromModule module);

    PageServices* m_services = nullptr;
    StandaloneWindowRegistry m_windows;
    QString m_historyChatObjId;
    int m_historyChatType = 0;
    QPointer<QWidget> m_about;
    QPointer<QWidget> m_serviceTerms;
    WebViewMaker m_webViewMaker;
    QMap<QString, RunningRequest> m_taskFetches;
    QMap<QString, RunningRequest> m_memberFetches;
    QMap<QString, RunningRequest> m_deletions;
};
