#pragma once
// What the post editor tests share: answers to the editors' prompts and file dialog and to those
// of the real people selector and upload window, the editor view on a stand-in page, a contacts
// hub over a small organisation, and the HTTP test server for the post, the uploads and the
// selector's custom-list sync.
//   company c1: d1 研发部 (me, li, wang) with d1a 前端组 (zhao); d2 市场部 (liu). me works in d1.

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/SessionValues.h"
#include "task/selectors/ES_AlreadyChosen.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "tests/contacts/HubFixture.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakePostPrompts.h"
#include "tests/support/FakeUploadListPrompts.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "transfer/UploadAttachmentCell.h"
#include "transfer/UploadAttachmentWidget.h"
#include "web/KindEditorView.h"
#include "web/WebOrigin.h"

// The people a selector shows as chosen, in its order.
inline QStringList selectorIds(const ES_EmployeeSelect* select) {
    QStringList ids;
    for (const ES_EmployeeDataStr& e : select->chosenPanel()->chosenList())
        ids << e.id;
    return ids;
}

// The user picks these persons in the selector and presses its OK button.
inline void selectorChoose(ES_EmployeeSelect* select, const QStringList& ids) {
    for (const QString& id : ids)
        select->chosenPanel()->slotEmployeeChoose(ES_TypePerson, id);
    select->findChild<QPushButton*>(QStringLiteral("es_makeSurePb"))->click();
}

// The local files of an upload window's rows, in the order added (held rows have none).
inline QStringList uploadRowFiles(const UploadAttachmentWidget* window) {
    QStringList files;
    for (const UploadAttachmentCell* row : window->rows())
        files << row->attachInfo().localPath;
    return files;
}

// The resource ids of an upload window's rows, empty while a row uploads.
inline QStringList uploadRowIds(const UploadAttachmentWidget* window) {
    QStringList ids;
    for (const UploadAttachmentCell* row : window->rows())
        ids << row->attachInfo().id;
    return ids;
}

class PostEditorKit {
public:
    PostEditorKit() { WebOrigin::setProgramDirForTest(QStringLiteral(QV_TEST_SOURCE_DIR "/fakeeditor/")); }
    ~PostEditorKit() {
        TestStores::override<DBOrg>(nullptr);
        WebOrigin::setProgramDirForTest(QString());
    }

    // `withDepartment` false: "me" belongs to no department.
    bool start(bool withDepartment = true) {
        using namespace OrgTestData;
        if (!server.start())
            return false;
        pointClientAt(m_dir.path(), server.hostAndPort());
        setApiToken(QStringLiteral("tok-editor"));
        setApiUserId(QStringLiteral("me"));
        QList<DeptMemInfo> mems{mem("li", "d1"), mem("wang", "d1"), mem("zhao", "d1a"), mem("liu", "d2")};
        if (withDepartment)
            mems << mem("me", "d1");
        if (!hub.write(batch({dept("d1", "c1", QStringLiteral("研发部")),
                              dept("d1a", "d1", QStringLiteral("前端组")),
                              dept("d2", "c1", QStringLiteral("市场部"))},
                             {person("me", QStringLiteral("我")), person("li", QStringLiteral("李娜")),
                              person("wang", QStringLiteral("王芳")), person("zhao", QStringLiteral("赵敏")),
                              person("liu", QStringLiteral("刘洋"))},
                             mems)))
            return false;
        TestStores::override<DBOrg>(hub.store.get());
        hub.loaded();
        answerPosts(R"({"result":0,"msg":"ok"})");
        answerUploads();
        server.script(QStringLiteral("/qtask/api//user/my_group/sync.json"),
                      HttpTestReply::json(R"({"result":0,"msg":"ok","list":[],"continue":0})"));
        return true;
    }

    // The server's answer to the next posts, after `delayMs`.
    void answerPosts(const char* json, int delayMs = 0) {
        HttpTestReply reply = HttpTestReply::json(json);
        reply.delayMs = delayMs;
        server.script(QStringLiteral("/qtask/api/v2/post.json"), reply);
    }

    // The server's answer to the next uploads, after `delayMs`: the resource "res-<file name>".
    void answerUploads(int delayMs = 0) {
        server.respond(QStringLiteral("/qtask/api/file.json"), [delayMs](const HttpTestRequest& req) {
            QString name;
            for (const HttpTestPart& part : req.parts)
                if (!part.fileName.isEmpty())
                    name = part.fileName;
            HttpTestReply reply = HttpTestReply::json(
                QStringLiteral(R"({"result":0,"file":{"uuid":"res-%1","url":"http://files/%1"}})")
                    .arg(name)
                    .toUtf8());
            reply.delayMs = delayMs;
            return reply;
        });
    }

    // The window's uploads have all ended.
    static bool uploadsEnded(const UploadAttachmentWidget* window) {
        return QTest::qWaitFor([window] { return !window->isUploading(); }, 5000);
    }

    static bool editorLoaded(KindEditorView* view) {
        return QTest::qWaitFor([view] { return view->isLoaded(); }, 10000);
    }

    // The post requests that arrived, waiting for `n` of them.
    QList<HttpTestRequest> posts(int n = 1) {
        const QString path = QStringLiteral("/qtask/api/v2/post.json");
        // The callers compare what came: a missing request shows there.
        (void)QTest::qWaitFor([&] { return server.requestsTo(path).size() >= n; }, 5000);
        return server.requestsTo(path);
    }

    HubFixture hub;
    HttpTestServer server;
    FakePostPrompts prompts;
    QStringList& notices = prompts.notices;
    QStringList& questions = prompts.questions;
    QList<bool>& answers = prompts.answers; // to the next questions; true when none is left
    QStringList& dialogs = prompts.dialogs;
    QStringList& filesToChoose = prompts.filesToChoose;
    // The upload window's and the people selector's own boxes.
    FakeUploadListPrompts uploads;
    QStringList& uploadNotices = uploads.notices;
    QStringList& uploadQuestions = uploads.questions;
    QList<bool>& uploadAnswers =
        uploads.answers; // to the upload window's questions; true (close) when none is left
    // The pickers' modal boxes: noted, and a question declined.
    ModalBoxAnswerer selectorPrompts{QStringLiteral("取消")};

private:
    QTemporaryDir m_dir;
};

template <class T> T* postChild(QObject* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}
