#pragma once
// What the post editor tests share: fakes of the people selector and the upload window, answers
// to the editors' prompts and file dialog, the editor view on a stand-in page, a contacts hub over
// a small organisation, and the HTTP test server for the post.
//   company c1: d1 研发部 (me, li, wang) with d1a 前端组 (zhao); d2 市场部 (liu). me works in d1.

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/SessionValues.h"
#include "posts/PostPeoplePicker.h"
#include "posts/PostUploadWindow.h"
#include "posts/PostsHooks.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/http/HttpTestServer.h"
#include "web/KindEditorView.h"
#include "web/WebOrigin.h"

class PostFakePicker : public PostPeoplePicker {
    Q_OBJECT
public:
    QWidget* window() const override { return &m_window; }
    void setFrameTitle(const QString& title) override { frameTitle = title; }
    void setChosenIds(const QStringList& ids) override { preset = ids; }

    // The user confirms these people; the selector closes after, as the real one does.
    void choose(const QStringList& ids)
    {
        emit chosen(ids);
        m_window.hide();
        emit released();
    }
    void dismiss()
    {
        m_window.hide();
        emit released();
    }

    QString frameTitle;
    QStringList preset;

private:
    mutable QWidget m_window;
};

class PostFakeUpload : public PostUploadWindow {
    Q_OBJECT
public:
    class Window : public QWidget {
    public:
        std::function<bool()> onClose;

    protected:
        void closeEvent(QCloseEvent* e) override
        {
            if (onClose && !onClose())
                e->ignore();
            else
                e->accept();
        }
    };

    explicit PostFakeUpload(const QList<AttachItemInfo>& heldList) : held(heldList)
    {
        m_window.onClose = [this] {
            if (refuseClose) // uploads still running and the user stays
                return false;
            emit closed();
            return true;
        };
    }
    QWidget* window() const override { return &m_window; }
    void addLargeFiles(const QStringList& paths) override { added << paths; }
    QList<AttachItemInfo> attachList() const override { return result; }

    QList<AttachItemInfo> held;
    QStringList added;
    QList<AttachItemInfo> result;
    bool refuseClose = false;

private:
    mutable Window m_window;
};

inline AttachItemInfo postAttachment(const QString& id, const QString& name)
{
    AttachItemInfo a;
    a.id = id;
    a.name = name;
    a.fileSize = 10;
    return a;
}

class PostEditorKit {
public:
    PostEditorKit()
    {
        WebOrigin::setProgramDirForTest(QStringLiteral(QV_TEST_SOURCE_DIR "/fakeeditor/"));
        PostsHooks& h = PostsHooks::instance();
        h = PostsHooks();
        h.makePeoplePicker = [this]() -> PostPeoplePicker* {
            auto* p = new PostFakePicker;
            pickers << p;
            return p;
        };
        h.makeUploadWindow = [this](const QList<AttachItemInfo>& held) -> PostUploadWindow* {
            auto* u = new PostFakeUpload(held);
            uploads << u;
            return u;
        };
        h.notice = [this](QWidget*, const QString& title, const QString& text, const QString& button) {
            notices << title + QLatin1Char('|') + text + QLatin1Char('|') + button;
        };
        h.confirm = [this](QWidget*, const QString& title, const QString& text, const QString& accept, const QString& refuse) {
            questions << title + QLatin1Char('|') + text + QLatin1Char('|') + accept + QLatin1Char('|') + refuse;
            return answers.isEmpty() ? true : answers.takeFirst();
        };
        h.openFiles = [this](QWidget*, const QString& caption, const QString&, const QString& filter) {
            dialogs << caption + QLatin1Char('|') + filter;
            return filesToChoose;
        };
    }
    ~PostEditorKit()
    {
        PostsHooks::instance() = PostsHooks();
        DBOrg::overrideInstance(nullptr);
        WebOrigin::setProgramDirForTest(QString());
    }

    // `withDepartment` false: "me" belongs to no department.
    bool start(bool withDepartment = true)
    {
        using namespace OrgTestData;
        if (!server.start())
            return false;
        pointClientAt(m_dir.path(), server.hostAndPort());
        setApiToken(QStringLiteral("tok-editor"));
        setApiUserId(QStringLiteral("me"));
        QList<DeptMemInfo> mems{mem("li", "d1"), mem("wang", "d1"), mem("zhao", "d1a"), mem("liu", "d2")};
        if (withDepartment)
            mems << mem("me", "d1");
        if (!hub.write(batch({dept("d1", "c1", QStringLiteral("研发部")), dept("d1a", "d1", QStringLiteral("前端组")),
                              dept("d2", "c1", QStringLiteral("市场部"))},
                             {person("me", QStringLiteral("我")), person("li", QStringLiteral("李娜")),
                              person("wang", QStringLiteral("王芳")), person("zhao", QStringLiteral("赵敏")),
                              person("liu", QStringLiteral("刘洋"))},
                             mems)))
            return false;
        DBOrg::overrideInstance(hub.store.get());
        hub.loaded();
        answerPosts(R"({"result":0,"msg":"ok"})");
        return true;
    }

    // The server's answer to the next posts, after `delayMs`.
    void answerPosts(const char* json, int delayMs = 0)
    {
        HttpTestReply reply = HttpTestReply::json(json);
        reply.delayMs = delayMs;
        server.script(QStringLiteral("/qtask/api/v2/post.json"), reply);
    }

    static bool editorLoaded(KindEditorView* view) { return QTest::qWaitFor([view] { return view->isLoaded(); }, 10000); }

    // The post requests that arrived, waiting for `n` of them.
    QList<HttpTestRequest> posts(int n = 1)
    {
        server.waitForRequests(n, 5000);
        return server.requestsTo(QStringLiteral("/qtask/api/v2/post.json"));
    }

    HubFixture hub;
    HttpTestServer server;
    QStringList notices;
    QStringList questions;
    QList<bool> answers; // to the next questions; true when none is left
    QStringList dialogs;
    QStringList filesToChoose;
    QList<QPointer<PostFakePicker>> pickers;
    QList<QPointer<PostFakeUpload>> uploads;

private:
    QTemporaryDir m_dir;
};

template <class T>
T* postChild(QObject* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}
