// Against the local demo service: lina deletes one of her stored messages from the transcript's
// menu; the service stops serving it to her and her store no longer holds it.
#include <QtTest>

#include "app/SessionValues.h"
#include "im/actions/ActIMSyncPrivateAllMsg.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentMenu.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/MessageMenuAction.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

namespace {
struct DemoSync {
    QList<ActIMSyncPrivateAllMsgRsp> got;
    static void take(const ActIMSyncPrivateAllMsgRsp& rsp, void* self) {
        static_cast<DemoSync*>(self)->got << rsp;
    }
};
} // namespace

class TestMsgMenuDemoDelete : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    MsgImageDownloadQueue m_pictures{m_http};
    TestStores m_stores;
    QTemporaryDir m_dir;
    LocalDemoService m_service;

    QList<ActRecordInfo> syncLina(const QString& linaId) {
        DemoSync sync;
        ActIMSyncPrivateAllMsg act;
        act.setParam({linaId, 0, 1}, &DemoSync::take, &sync);
        act.start();
        if (!QTest::qWaitFor([&] { return !sync.got.isEmpty(); }, 5000) || !sync.got.first().success)
            return {};
        return sync.got.first().records;
    }

private slots:
    void linaDeletesOneMessage() {
        QVERIFY(m_service.start(m_dir.filePath("service")));
        pointClientAt(m_dir.path(), m_service.http()->hostAndPort(), m_service.msg()->host(),
                      m_service.msgPort());
        const DemoPerson* lina = m_service.findByAccount("lina");
        QVERIFY(lina);
        setApiToken(m_service.tokenFor(*lina));
        setApiUserId(lina->uuid);
        setUserId(lina->uuid);
        ModalBoxAnswerer boxes(QString(), "QMessageBox"); // the warning of a refused deletion

        const QList<ActRecordInfo> records = syncLina(lina->uuid);
        QVERIFY(records.size() > 10);
        DBChatRecord* store = DBManager::instance()->chatRecordDb();
        QList<ActRecordInfo> fresh;
        QVERIFY(store->updateRecordForSync(records, 1, fresh));
        ActRecordInfo victim;
        for (const ActRecordInfo& r : records)
            if (r.recordType == 1 && r.senderId == lina->uuid)
                victim = r;
        QVERIFY(!victim.id.isEmpty());

        FakeDirectoryLookup names; // the menu's copies name nobody
        MsgContentWebView view({WebViewDeps{}, names, m_pictures, m_stores, nullptr});
        QSignalSpy loaded(&view, &MsgContentWebView::sigMsgContentWebLoaded);
        QVERIFY(view.isLoaded() || loaded.wait(10000));
        QSignalSpy deleted(&view, &MsgContentWebView::sigDeleteOneMsg);
        QAction* remove = messageMenuAction(view, victim.id, victim.chatObjectId, QStringLiteral("删除"));
        QVERIFY(remove);
        remove->trigger();
        QVERIFY(deleted.wait(5000));
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(deleted.first().at(1).toString(), victim.id);
        MsgSendInfo gone;
        QVERIFY(!store->getRecordById(1, victim.id, gone));

        const QList<ActRecordInfo> after = syncLina(lina->uuid);
        QCOMPARE(after.size(), records.size() - 1);
        for (const ActRecordInfo& r : after)
            QVERIFY(r.id != victim.id);
    }
};

QTEST_MAIN(TestMsgMenuDemoDelete)
#include "tst_MsgMenuDemoDelete.moc"
