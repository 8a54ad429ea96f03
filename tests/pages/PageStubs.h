#pragma once
// Stub windows and operations for the standalone-window manager: one widget class that plays
// every window role, ends and reports through the signals the real windows have, and records
// what it was asked.

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/AttachItemInfo.h"
#include "app/CommonTypes.h"
#include "pages/AlonePageManager.h"
#include "tests/support/FakePagePrompts.h"
#include "tests/support/FakePageServices.h"
#include "tests/support/FakeUrlOpener.h"
#include "ui/frame/ChatHistoryWindow.h"
#include "ui/frame/GroupReadListWindow.h"
#include "ui/frame/NewTaskWindow.h"
#include "ui/frame/ProfileWindow.h"

class StubPageWindow : public QWidget,
                       public ProfileWindow,
                       public GroupReadListWindow,
                       public ChatHistoryWindow,
                       public NewTaskWindow {
    Q_OBJECT
public:
    explicit StubPageWindow(const QString& kind, const QString& key = QString()) : m_kind(kind), m_key(key) {
        made().append(this);
        ++created()[kind];
        StandaloneWindowNotifier* n = windowNotifier();
        for (auto end :
             {&StubPageWindow::sig_finished, &StubPageWindow::sigDel, &StubPageWindow::newPostClose,
              &StubPageWindow::sigCloseCircleWin, &StubPageWindow::winClosed,
              &StubPageWindow::sigCloseTaskModifyMems, &StubPageWindow::closeChangePlanEndDateWin,
              &StubPageWindow::deleteMessageManagerSelf})
            connect(this, end, n, &StandaloneWindowNotifier::closed);
        for (auto end :
             {&StubPageWindow::sigCloseOtherPersonInfoWidget, &StubPageWindow::sigChangeParentTaskEnd,
              &StubPageWindow::sigTaskMgrTransferEnd, &StubPageWindow::sigCloseTaskModify})
            connect(this, end, n, &StandaloneWindowNotifier::closed);
        connect(this, &StubPageWindow::sig_groupOperateFinished, n, &StandaloneWindowNotifier::closed);
        connect(this, &StubPageWindow::sigReFresh, n, &StandaloneWindowNotifier::contentChanged);
        connect(this, &StubPageWindow::sigUpdateCircle, n, &StandaloneWindowNotifier::contentChanged);
        connect(this, &StubPageWindow::sigMsgContentWebLoaded, n, [n](bool ok) {
            if (ok)
                emit n->contentLoaded();
        });
    }
    static QMap<QString, int>& created() {
        static QMap<QString, int> counts;
        return counts;
    }
    static QList<QPointer<StubPageWindow>>& made() {
        static QList<QPointer<StubPageWindow>> list;
        return list;
    }
    static int countOf(const QString& kind) {
        int n = 0;
        for (const auto& w : made())
            if (w && w->m_kind == kind)
                ++n;
        return n;
    }
    static StubPageWindow* last(const QString& kind) {
        for (int i = made().size() - 1; i >= 0; --i)
            if (made().at(i) && made().at(i)->m_kind == kind)
                return made().at(i);
        return nullptr;
    }
    QString kind() const { return m_kind; }
    QStringList calls;

    QString userId() const { return m_key; }
    QString taskId() const { return m_key; }

    // The controllers bring their own window forward ("front"), the wishes raise theirs, a
    // widget comes back from minimised ("showNormal") or to the front.
    void raiseWindow() override {
        static const QStringList controllers{QStringLiteral("changeParent"), QStringLiteral("transfer"),
                                             QStringLiteral("modify"), QStringLiteral("group")};
        if (controllers.contains(m_kind)) {
            calls << QStringLiteral("front");
        } else if (m_kind == QLatin1String("presidentWishes")) {
            calls << QStringLiteral("raiseWindow");
        } else {
            if (isMinimized())
                calls << QStringLiteral("showNormal");
            StandaloneWindow::raiseWindow();
        }
    }
    void setCurrentPage(int page) override { calls << QStringLiteral("setCurrentPage(%1)").arg(page); }
    void showReaders(const QString& a, const QString& b, int c) override {
        calls << QStringLiteral("queryUnreadUsers(%1,%2,%3)").arg(a, b).arg(c);
    }
    void showConversation(const QString& id, int type) override {
        calls << QStringLiteral("setChatObject(%1,%2)").arg(id).arg(type);
    }
    void reloadRecords() override { calls << QStringLiteral("reload"); }
    void setWindowTitleText(const QString& t) override { calls << QStringLiteral("title=") + t; }
    void setOperationName(const QString& t) override { calls << QStringLiteral("operation=") + t; }
    void setSubject(const QString& t) override { calls << QStringLiteral("subject=") + t; }
    void setDescription(const QString& t) override { calls << QStringLiteral("description=") + t; }
    void setParentTaskId(const QString& t) override { calls << QStringLiteral("parent=") + t; }
    void setParentTaskType(int t) override { calls << QStringLiteral("parentType=%1").arg(t); }
    void setManagers(const QStringList& ids) override {
        calls << QStringLiteral("managers=") + ids.join(QLatin1Char(','));
    }
    void setAttachments(const QList<AttachItemInfo>& list) override {
        calls << QStringLiteral("attachments=%1").arg(list.size());
    }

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
    void deleteMessageManagerSelf();
    void sigMsgContentWebLoaded(bool loaded);
    void showChatWindow(UserChatWidgetType type, QString id);

private:
    QString m_kind;
    QString m_key;
};

// Services for a manager to be given, prompts that record (every dialog cancelled, every question
// declined unless a test answers) and an opener that records; install()
// gives a manager's registry stub makers for every window kind. Restores the defaults when it
// goes.
class StubFactoryScope {
public:
    StubFactoryScope() {
        urls.onOpen = [this](const QUrl& url) { opened << url; };
        services.taskResource = [this](const QString& url) { resources << url; };
    }
    static void install(AlonePageManager& manager) {
        using K = StandaloneWindowKind;
        StandaloneWindowRegistry& r = manager.windows();
        const auto plain = [](const char* kind) {
            return [kind](const StandaloneWindowRequest&) -> StandaloneWindow* {
                return new StubPageWindow(QString::fromLatin1(kind));
            };
        };
        const auto byId = [](const char* kind) {
            return [kind](const StandaloneWindowRequest& q) -> StandaloneWindow* {
                return new StubPageWindow(QString::fromLatin1(kind), q.key.id());
            };
        };
        const auto byNumber = [](const char* kind) {
            return [kind](const StandaloneWindowRequest& q) -> StandaloneWindow* {
                return new StubPageWindow(QString::fromLatin1(kind), QString::number(q.number));
            };
        };
        r.setMaker(K::Profile, plain("proInfo"));
        r.setMaker(K::HeadImage, plain("setHeadImg"));
        r.setMaker(K::CultureWallSearch, plain("cultureWallSearch"));
        r.setMaker(K::Advice, plain("advice"));
        r.setMaker(K::CultureWishes, plain("presidentWishes"));
        r.setMaker(K::SeparationManager, plain("separationMgr"));
        r.setMaker(K::SmsPrompt, plain("smsPrompt"));
        r.setMaker(K::GroupReadList, plain("groupUnreadList"));
        r.setMaker(K::ChatHistory, plain("history"));
        r.setMaker(K::PersonCard, byId("otherPerson"));
        r.setMaker(K::NewPost, byNumber("post"));
        r.setMaker(K::NewCircle, byNumber("circle"));
        r.setMaker(K::NewTask, plain("newTask"));
        r.setMaker(K::CloneTask, byId("clone"));
        r.setMaker(K::TaskMembers, byId("members"));
        r.setMaker(K::ChangeParentTask, byId("changeParent"));
        r.setMaker(K::ChangePlanEndDate, byId("planEnd"));
        r.setMaker(K::TaskTransfer, byId("transfer"));
        r.setMaker(K::TaskModify, byId("modify"));
        r.setMaker(K::TaskTargets, byNumber("target"));
    }
    ~StubFactoryScope() {
        for (const auto& w : StubPageWindow::made())
            delete w.data();
        StubPageWindow::made().clear();
        StubPageWindow::created().clear();
    }
    FakePageServices services;
    FakePagePrompts prompts;
    QStringList& notices = prompts.notices;
    QList<QUrl> opened;
    FakeUrlOpener urls;
    QStringList resources;
};
