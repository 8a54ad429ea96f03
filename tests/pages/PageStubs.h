#pragma once
// Stub windows and operations for the standalone-window manager: one widget class that offers
// every method and end signal the manager reaches by name, and records what it was asked.

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/AttachItemInfo.h"
#include "app/CommonTypes.h"
#include "pages/PagesFactory.h"
#include "pages/PagesPrompts.h"
#include "pages/UrlOpener.h"

class StubPageWindow : public QWidget {
    Q_OBJECT
public:
    explicit StubPageWindow(const QString& kind, const QString& key = QString())
        : m_kind(kind)
        , m_key(key)
    {
        made().append(this);
        ++created()[kind];
    }
    static QMap<QString, int>& created()
    {
        static QMap<QString, int> counts;
        return counts;
    }
    static QList<QPointer<StubPageWindow>>& made()
    {
        static QList<QPointer<StubPageWindow>> list;
        return list;
    }
    static int countOf(const QString& kind)
    {
        int n = 0;
        for (const auto& w : made())
            if (w && w->m_kind == kind)
                ++n;
        return n;
    }
    static StubPageWindow* last(const QString& kind)
    {
        for (int i = made().size() - 1; i >= 0; --i)
            if (made().at(i) && made().at(i)->m_kind == kind)
                return made().at(i);
        return nullptr;
    }
    QString kind() const { return m_kind; }
    QStringList calls;

    Q_INVOKABLE QString userId() const { return m_key; }
    Q_INVOKABLE QString taskId() const { return m_key; }

public slots:
    void showNormal()
    {
        calls << QStringLiteral("showNormal");
        QWidget::showNormal();
    }
    void setCurrentPage(int page) { calls << QStringLiteral("setCurrentPage(%1)").arg(page); }
    void raiseWindow() { calls << QStringLiteral("raiseWindow"); }
    void queryUnreadUsers(QString a, QString b, int c)
    {
        calls << QStringLiteral("queryUnreadUsers(%1,%2,%3)").arg(a, b).arg(c);
    }
    void setChatObject(QString id, int type) { calls << QStringLiteral("setChatObject(%1,%2)").arg(id).arg(type); }
    void slotDelRecordSuccessUpdate() { calls << QStringLiteral("reload"); }
    void setWindowTitleText(QString t) { calls << QStringLiteral("title=") + t; }
    void setOperationName(QString t) { calls << QStringLiteral("operation=") + t; }
    void setSubject(QString t) { calls << QStringLiteral("subject=") + t; }
    void setDescription(QString t) { calls << QStringLiteral("description=") + t; }
    void setParentTaskId(QString t) { calls << QStringLiteral("parent=") + t; }
    void setParentTaskType(int t) { calls << QStringLiteral("parentType=%1").arg(t); }
    void setManagers(QStringList ids) { calls << QStringLiteral("managers=") + ids.join(QLatin1Char(',')); }
    void setAttachments(QList<AttachItemInfo> list) { calls << QStringLiteral("attachments=%1").arg(list.size()); }
    void showParentTaskSelectWin() { calls << QStringLiteral("front"); }
    void showPersonSingleSelectWin() { calls << QStringLiteral("front"); }
    void raiseModifyWindow() { calls << QStringLiteral("front"); }
    void showOperateWindow() { calls << QStringLiteral("front"); }
    void loadTemplate() { calls << QStringLiteral("loadTemplate"); }
    void openResource(QString url) { calls << QStringLiteral("openResource=") + url; }

signals:
    void sig_finished();
    void sigDel();
    void sigCloseOtherPersonInfoWidget(QString uId);
    void newPostClose();
    void sigReFresh();
    void sigCloseCircleWin();
    void sigUpdateCircle();
    void winClosed();
    void sigCloseTaskModifyMems();
    void sigChangeParentTaskEnd(QString taskid);
    void closeChangePlanEndDateWin();
    void sigTaskMgrTransferEnd(QString taskid);
    void sigCloseTaskModify(QString taskid);
    void sig_groupOperateFinished(bool ok, QString groupId);
    void sigTaskAttOperEnd();
    void deleteMessageManagerSelf();
    void sigMsgContentWebLoaded(bool loaded);
    void showChatWindow(UserChatWidgetType type, QString id);

private:
    QString m_kind;
    QString m_key;
};

// Installs stub makers for every window entry; restores an empty factory, the default prompts
// and opener when it goes.
class StubFactoryScope {
public:
    StubFactoryScope()
    {
        PagesFactory& f = PagesFactory::instance();
        f = PagesFactory();
        const auto plain = [](const char* kind) {
            return [kind]() -> QWidget* { return new StubPageWindow(QString::fromLatin1(kind)); };
        };
        f.personalInformation = plain("proInfo");
        f.setHeadImage = plain("setHeadImg");
        f.cultureWallSearch = plain("cultureWallSearch");
        f.advice = plain("advice");
        f.presidentWishes = [] { return new StubPageWindow(QStringLiteral("presidentWishes")); };
        f.separationMgr = plain("separationMgr");
        f.smsPrompt = plain("smsPrompt");
        f.groupMsgUnreadList = plain("groupUnreadList");
        f.messageManager = plain("history");
        f.queryGroupMsgUnread = [](QWidget* w, const QString& msgId, const QString& chatObjId, int chatType) {
            static_cast<StubPageWindow*>(w)->queryUnreadUsers(msgId, chatObjId, chatType);
        };
        f.openTaskAttachment = [](QObject* o, const QString& url) { static_cast<StubPageWindow*>(o)->openResource(url); };
        f.setHistoryChatObject = [](QWidget* w, const QString& chatObjId, int chatType) {
            static_cast<StubPageWindow*>(w)->setChatObject(chatObjId, chatType);
        };
        f.otherPersonInfo = [](const QString& id) { return new StubPageWindow(QStringLiteral("otherPerson"), id); };
        f.createPost = [](int kind) { return new StubPageWindow(QStringLiteral("post"), QString::number(kind)); };
        f.createColleagueCircle = [](int k) { return new StubPageWindow(QStringLiteral("circle"), QString::number(k)); };
        f.createNewTask = plain("newTask");
        f.cloneTask = [](const QString& id, int) { return new StubPageWindow(QStringLiteral("clone"), id); };
        f.modifyTaskMembers = [](const QString& id) { return new StubPageWindow(QStringLiteral("members"), id); };
        f.changeParentTask = [](const QString& id, const QString&) {
            return new StubPageWindow(QStringLiteral("changeParent"), id);
        };
        f.changePlanEndDate = [](const QString& id, double) {
            return new StubPageWindow(QStringLiteral("planEnd"), id);
        };
        f.taskTransfer = [](const QString& id, const QString&) {
            return new StubPageWindow(QStringLiteral("transfer"), id);
        };
        f.taskModify = [](const QString& id) { return new StubPageWindow(QStringLiteral("modify"), id); };
        f.quorTarget = [](int t) { return new StubPageWindow(QStringLiteral("target"), QString::number(t)); };
        f.taskAttachmentOperation = [](const QString& url) {
            return new StubPageWindow(QStringLiteral("attachOp"), url);
        };
        PagesPrompts::instance().notice = [this](const QString& title, const QString& text, const QString& button) {
            notices << title + QLatin1Char('|') + text + QLatin1Char('|') + button;
        };
        UrlOpener::instance().open = [this](const QUrl& url) {
            opened << url;
            return true;
        };
    }
    ~StubFactoryScope()
    {
        PagesFactory::instance() = PagesFactory();
        PagesPrompts::instance().restoreDefaults();
        UrlOpener::instance().restoreDefaults();
        for (const auto& w : StubPageWindow::made())
            delete w.data();
        StubPageWindow::made().clear();
        StubPageWindow::created().clear();
    }
    QStringList notices;
    QList<QUrl> opened;
};
