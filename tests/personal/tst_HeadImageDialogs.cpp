// The two head-image dialogs on the HTTP test server: the history grid and its places, the
// present image recognised, delete on the server and of a new crop, and confirming, which
// records the current image only once the server accepted it.
#include <QBuffer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "PersonalTestKit.h"
#include "app/CommonHelpers.h"
#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"
#include "login/UserRecords.h"
#include "personal/SetHeadImageWidget.h"
#include "tests/support/TestStores.h"
#include "tools/ChangeHeaderImage.h"
#include "tools/HeadImageCache.h"

namespace {
// A plain one-colour PNG whose colour follows from shade: 20 gives (20, 100, 180) and 150 gives
// (150, 100, 50). Shade must stay within 0 to 200 for valid colour values. PNG is lossless, so a
// test can tell images apart by any single pixel.
QByteArray headPng(int shade) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(QColor(shade, 100, 200 - shade));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}
} // namespace

// The tests drive both head-image dialogs through their slots and buttons while m_server plays the
// history list, the image files and the change, upload and delete requests. What counts as the
// current image is held in two places, the session's head image and the settings file. init()
// resets both, together with the image cache, so every test begins with downloads and no own head
// image.
class tst_HeadImageDialogs : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
    HttpTestServer m_server;
    QTemporaryDir m_dir;
    const QString m_me = QStringLiteral("u-0002");

    QString iconUrl(int n) const { return m_server.baseUrl() + QStringLiteral("/img/%1.png").arg(n); }
    // Scripts a history of count images with ids from 1 and a distinct shade of i * 20 each, so
    // image 1 has shade 20. The range of shades limits count to 10. With 0 the list is empty and
    // no image address is scripted.
    void scriptHistory(int count) {
        QJsonArray icos;
        for (int i = 1; i <= count; ++i) {
            icos.append(QJsonObject{{QStringLiteral("id"), i}, {QStringLiteral("url"), iconUrl(i)}});
            HttpTestReply r;
            r.body = headPng(i * 20);
            r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
            m_server.script(QStringLiteral("/img/%1.png").arg(i), r);
        }
        m_server.script(QStringLiteral("/qtask/proxy/user/my/history_header_ico.json"),
                        HttpTestReply::json(QJsonDocument(QJsonObject{{QStringLiteral("result"), 0},
                                                                      {QStringLiteral("icos"), icos}})
                                                .toJson(QJsonDocument::Compact)));
    }
    // Opens the settings file anew on each call, so a test sees what the dialog has stored by
    // then. A key that is not there yields an empty string.
    QString settingOf(const char* key) const {
        return QSettings(userFilePath(1), QSettings::IniFormat).value(QString::fromLatin1(key)).toString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        setApiUserId(m_me);
        setUserId(m_me);
        setApiToken(QStringLiteral("token"));
        setUserSex(1);
        if (!Qv_PublicSignal::instance())
            new Qv_PublicSignal(this);
    }
    // Removing the cache folder makes each dialog download its images again, and removing the
    // settings file keeps a current image recorded by one test out of the next. An empty head
    // image stands for the default one.
    void init() {
        m_server.clear();
        QDir(HeadImageCache::folder()).removeRecursively();
        QFile::remove(userFilePath(1));
        setUserHeadIco(QString());
    }

    void gridPlacesTheSeventhImageOnTheThirdRow() {
        scriptHistory(7);
        SetHeadImageWidget d(m_stores);
        // The images arrive after the list, each by its own download, so the wait is 10 seconds
        // instead of QtTest's usual 5.
        QTRY_COMPARE_WITH_TIMEOUT(d.images().size(), 7, 10000);
        QCOMPARE(SetHeadImageWidget::gridPlace(6), QPoint(5, 177));
        QCOMPARE(d.listArea()->minimumHeight(), 262);
        QVERIFY(d.noImagePrompt()->isHidden());
        // Nothing has been confirmed yet; merely loading the dialog without an own head image
        // records the default, here the one for sex 1.
        QCOMPARE(settingOf("currentheaderimageurl"), defaultWomanHead());
        d.show();
        QVERIFY(saveShot(&d, "personal", QStringLiteral("set_head_image")));
        QVERIFY2(clippedTextsOf(&d).isEmpty(), qPrintable(clippedTextsOf(&d)));
    }

    void emptyHistorySaysSo() {
        scriptHistory(0);
        SetHeadImageWidget d(m_stores);
        QTRY_VERIFY(!d.noImagePrompt()->isHidden());
        FakeDialogPrompts prompts;
        d.slotClickedDelImgPBtn();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("没有可以删除的头像，赶快上传吧")});
    }

    void presentImageIsRecognisedAndCannotBeDeleted() {
        scriptHistory(2);
        // The present head image is the cached copy of icon 2.
        setUserHeadIco(userHeadIcoDir() + md5Hex(iconUrl(2)) + QStringLiteral(".png"));
        SetHeadImageWidget d(m_stores);
        QTRY_COMPARE_WITH_TIMEOUT(d.images().size(), 2, 10000);
        // The head image was set as a path only, yet the dialog reports the cache path of icon 2,
        // so it matches the image by its name, which is derived from the address.
        QTRY_COMPARE(d.currentPath(), HeadImageCache::cachePath(iconUrl(2)));
        QVERIFY(!d.form().m_pDeleteHeadImgPBtn->isEnabled());
        // OK on the present image closes without a request.
        for (const SetHeadImageWidget::GridImage& g : d.images())
            if (g.path == d.currentPath())
                g.button->click();
        d.show();
        d.slotClickedOkPBtn();
        QVERIFY(!d.isVisible());
        QVERIFY(m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my/change_header_ico.json")).isEmpty());
    }

    void serverDeleteRemovesTheImageAndSelectsTheLast() {
        scriptHistory(3);
        // The delete address is scripted both with a double and with a single slash, and the two
        // request lists are added up below, so the test accepts either spelling but exactly one
        // request.
        m_server.script(QStringLiteral("/qtask/proxy/user/my//delete_history_header_ico.json"),
                        HttpTestReply::json(R"({"result":0})"));
        m_server.script(QStringLiteral("/qtask/proxy/user/my/delete_history_header_ico.json"),
                        HttpTestReply::json(R"({"result":0})"));
        SetHeadImageWidget d(m_stores);
        QTRY_COMPARE_WITH_TIMEOUT(d.images().size(), 3, 10000);
        // Copied, not referenced, because the deletion takes this entry out of the list and its
        // path is needed afterwards. The test does not assume which of the three icons comes
        // first; it works that out from the id sent.
        const SetHeadImageWidget::GridImage first = d.images().first();
        first.button->click();
        QCOMPARE(d.selectedIndex(), 0);
        d.slotClickedDelImgPBtn();
        QTRY_COMPARE(d.images().size(), 2);
        QVERIFY(!QFileInfo::exists(first.path));
        // With entry 0 of three deleted, two images remain and the last, index 1, is selected. The
        // others move up, so the new first button sits at place 0.
        QCOMPARE(d.selectedIndex(), 1);
        QCOMPARE(d.images().first().button->pos(), SetHeadImageWidget::gridPlace(0));
        QVERIFY(d.form().m_pOkPBtn->isEnabled());
        QList<HttpTestRequest> sent =
            m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my//delete_history_header_ico.json"));
        sent << m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my/delete_history_header_ico.json"));
        QCOMPARE(sent.size(), 1);
        // A downloaded image has an empty id: the one of the history icon with its cache path.
        const QString id = sent.first().formValue(QStringLiteral("ico_id"));
        QVERIFY(id == QLatin1String("1") || id == QLatin1String("2") || id == QLatin1String("3"));
        QCOMPARE(HeadImageCache::cachePath(iconUrl(id.toInt())), first.path);
    }

    void confirmRecordsTheImageOnlyAfterTheServerAccepted_data() {
        QTest::addColumn<int>("result");
        QTest::newRow("accepted") << 0;
        QTest::newRow("refused") << -1;
    }
    // Runs the same click with result 0 and with -1. Until the reply the settings still name the
    // default head; afterwards only the accepted run has the chosen path there. The refused dialog
    // stays open, so the test closes it, which also deletes it.
    void confirmRecordsTheImageOnlyAfterTheServerAccepted() {
        QFETCH(int, result);
        scriptHistory(2);
        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_header_ico.json"),
                        HttpTestReply::json(QByteArray("{\"result\":") + QByteArray::number(result) + "}"));
        FakeDialogPrompts prompts;
        auto* d = new SetHeadImageWidget(m_stores);
        d->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<SetHeadImageWidget> alive(d);
        d->show();
        QTRY_COMPARE_WITH_TIMEOUT(d->images().size(), 2, 10000);
        const QString chosen = d->images().at(1).path;
        d->images().at(1).button->click();
        d->slotClickedOkPBtn();
        QCOMPARE(settingOf("currentheaderimageurl"), defaultWomanHead()); // not before the answer
        if (result == 0) {
            QTRY_VERIFY(!alive);
            QCOMPARE(settingOf("currentheaderimageurl"), chosen);
        } else {
            QTRY_VERIFY(d->form().m_pOkPBtn->isEnabled());
            QCOMPARE(settingOf("currentheaderimageurl"), defaultWomanHead());
            QVERIFY(prompts.texts().first().startsWith(QStringLiteral("修改头像失败")));
            d->close();
        }
        const auto sent = m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my/change_header_ico.json"));
        QCOMPARE(sent.size(), 1);
        // The request carries the image's address while the grid knows its cached file, so the two
        // are compared through the cache name.
        QVERIFY(chosen.endsWith(HeadImageCache::cacheName(sent.first().formValue(QStringLiteral("ico")))));
    }

    // Whether taken from the history or uploaded first, a confirmed image is made current by the
    // same request and then is the own head image of this session, announced to every view.
    void confirmedImageBecomesTheOwnHead_data() {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<int>("result");
        QTest::newRow("history image") << false << 0;
        QTest::newRow("uploaded image") << true << 0;
        // The upload succeeds and only the request that makes the image current fails: an upload
        // alone must neither change the session's head image nor announce anything.
        QTest::newRow("uploaded image refused as head") << true << -1;
    }
    void confirmedImageBecomesTheOwnHead() {
        QFETCH(bool, upload);
        QFETCH(int, result);
        scriptHistory(1);
        // Icon 5 is outside the history of one image, and its shade 150 differs from the local
        // crop's 90. The later pixel check can therefore tell the image fetched from the returned
        // address from the crop on disk.
        const QString uploadedUrl = iconUrl(5);
        HttpTestReply uploadedPng;
        uploadedPng.body = headPng(150);
        m_server.script(QStringLiteral("/img/5.png"), uploadedPng);
        m_server.script(QStringLiteral("/qtask/proxy/user/my/upload_header_ico.json"),
                        HttpTestReply::json("{\"result\":0,\"url\":\"" + uploadedUrl.toUtf8() + "\"}"));
        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_header_ico.json"),
                        HttpTestReply::json(QByteArray("{\"result\":") + QByteArray::number(result) + "}"));
        QSignalSpy announced(Qv_PublicSignal::instance(), &Qv_PublicSignal::sigUserInfoUpdate);
        FakeDialogPrompts prompts;
        auto* d = new SetHeadImageWidget(m_stores);
        d->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<SetHeadImageWidget> alive(d);
        d->show();
        QTRY_COMPARE_WITH_TIMEOUT(d->images().size(), 1, 10000);
        if (upload) {
            const QString crop = QDir(m_dir.path()).filePath(QStringLiteral("crop.png"));
            QVERIFY(QImage::fromData(headPng(90)).save(crop));
            d->slotInsSeleteImg(crop);
        } else {
            d->images().first().button->click();
        }
        d->slotClickedOkPBtn();
        const QString url = upload ? uploadedUrl : iconUrl(1);
        const auto madeCurrent = [this] {
            return m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my/change_header_ico.json"));
        };
        QTRY_COMPARE_WITH_TIMEOUT(madeCurrent().size(), 1, 10000);
        QCOMPARE(madeCurrent().first().formValue(QStringLiteral("ico")), url);
        QCOMPARE(m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my/upload_header_ico.json")).size(),
                 upload ? 1 : 0);
        if (result != 0) {
            QTRY_VERIFY(d->form().m_pOkPBtn->isEnabled());
            QVERIFY(prompts.texts().first().startsWith(QStringLiteral("修改头像失败")));
            QCOMPARE(getUserHeadIco(), QString());
            QCOMPARE(announced.count(), 0);
            d->close();
            return;
        }
        QTRY_VERIFY(!alive);
        const QString head = UserRecords::iconCachePath(url);
        QCOMPARE(getUserHeadIco(), head);
        // All pixels of a test image are equal, so one is enough: shade 150 for the upload, 20 for
        // history image 1.
        QCOMPARE(QImage(head).pixelColor(5, 5),
                 QImage::fromData(upload ? headPng(150) : headPng(20)).pixelColor(5, 5));
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.first().first().toString(), m_me);
    }

    // A chosen server image whose address is no longer in the history (the history answered
    // again without it): OK says so and gives the buttons back; nothing is sent or recorded.
    void imageMissingFromTheHistoryReEnablesTheButtons() {
        scriptHistory(2);
        FakeDialogPrompts prompts;
        SetHeadImageWidget d(m_stores);
        d.show();
        QTRY_COMPARE_WITH_TIMEOUT(d.images().size(), 2, 10000);
        // A successful answer without any icons replaces the known history, while the two buttons
        // already in the grid stay. The chosen image then has no address that could be sent.
        ActUserIcoGetAllRsp again;
        again.isSucced = true;
        d.slotHttpUserIcoGetAll(again);
        d.images().at(1).button->click();
        d.slotClickedOkPBtn();
        QVERIFY(d.isVisible());
        QVERIFY(d.form().m_pOkPBtn->isEnabled());
        QVERIFY(d.form().m_pCancelPBtn->isEnabled());
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().first().startsWith(QStringLiteral("修改头像失败")));
        QCOMPARE(settingOf("currentheaderimageurl"), defaultWomanHead());
        QTest::qWait(50);
        QVERIFY(m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my/change_header_ico.json")).isEmpty());
    }

    void changeDialogGridAndLocalDelete() {
        scriptSignedInUser(m_server, m_me, {{QStringLiteral("ico"), QString()}});
        scriptHistory(4);
        // The entries' style sheets parse (one that does not is dropped whole by Qt).
        static QStringList unparsed;
        // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture and
        // shares its list through a static. A static outlives the test, hence the clear().
        unparsed.clear();
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (text.startsWith(QLatin1String("Could not parse stylesheet")))
                    unparsed << text;
                previous(type, context, text);
            });
        // Restores the handler on every way out, including the early return of a failed check;
        // otherwise later tests would keep running through this lambda.
        const auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });
        ChangeHeaderImage d(m_stores, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(d.entries().size(), 4, 10000);
        QCOMPARE(d.gridContainer()->minimumHeight(), 182);
        // A default head image makes the first entry the current one.
        QCOMPARE(d.currentImageButton(), d.entries().first().button);
        d.show();
        QVERIFY(saveShot(&d, "personal", QStringLiteral("change_header_image")));
        QVERIFY2(clippedTextsOf(&d).isEmpty(), qPrintable(clippedTextsOf(&d)));
        // A new crop is deleted without a server call; the head image stays what it was.
        const QString crop = QDir(m_dir.path()).filePath(QStringLiteral("crop.png"));
        QImage(30, 30, QImage::Format_RGB32).save(crop);
        // The crop becomes entry 4 after the four downloaded ones and is selected. Deleting it
        // selects the last remaining entry, 3, and leaves the file on disk.
        d.on_getSelectPhotoSig(crop);
        QCOMPARE(d.entries().size(), 5);
        QCOMPARE(d.selectedIndex(), 4);
        const QString before = settingOf("currentheaderimageurl");
        d.on_chi_deletepushButton_clicked();
        QCOMPARE(d.entries().size(), 4);
        QCOMPARE(d.selectedIndex(), 3);
        QVERIFY(QFileInfo::exists(crop));
        QCOMPARE(settingOf("currentheaderimageurl"), before);
        QTest::qWait(50);
        QVERIFY(m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my//delete_history_header_ico.json"))
                    .isEmpty());
        QCOMPARE(unparsed, QStringList());
    }

    // The text after the last dot counts as a suffix only when it is plain and at most 8 long:
    // abcdefgh passes, abcdefghi does not. In these rows an address without such a suffix is not
    // usable.
    void headCacheNamesTakeOnlyPlainSuffixes_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("png") << "http://h/a/b.png" << true << "png";
        // The scheme is compared case-sensitively, so the address is unusable although its suffix
        // png is still recognised.
        QTest::newRow("HTTP upper case") << "HTTP://h/a/b.png" << false << "png";
        QTest::newRow("no suffix") << "http://h/a/b" << false << "";
        QTest::newRow("query in suffix") << "http://h/a/b.png?x=1" << false << "";
        // After the last dot comes /etc, which contains a slash and so is no suffix.
        QTest::newRow("path in suffix") << "http://h/a/b.x/../../../etc" << false << "";
        QTest::newRow("nine letters") << "http://h/a/b.abcdefghi" << false << "";
        QTest::newRow("eight") << "https://h/a/b.abcdefgh" << true << "abcdefgh";
    }
    void headCacheNamesTakeOnlyPlainSuffixes() {
        QFETCH(QString, url);
        QFETCH(bool, usable);
        QFETCH(QString, suffix);
        QCOMPARE(HeadImageCache::isUsableUrl(url), usable);
        QCOMPARE(HeadImageCache::suffix(url), suffix);
        // This and the next check run for the unusable addresses too: even for them the name has
        // no slash and the path begins with the cache folder.
        QVERIFY(HeadImageCache::cachePath(url).startsWith(HeadImageCache::folder()));
        QVERIFY(!HeadImageCache::cacheName(url).contains(QLatin1Char('/')));
    }
};

QTEST_MAIN(tst_HeadImageDialogs)
#include "tst_HeadImageDialogs.moc"
