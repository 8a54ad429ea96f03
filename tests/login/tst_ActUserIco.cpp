// Head-icon actions against the HTTP test server: the streamed multipart upload, making an icon
// current, the history and its deletion.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "LoginTestEnv.h"
#include "app/SessionValues.h"
#include "login/ActUserIco.h"
#include "tests/support/http/HttpTestServer.h"

// Runs the four head-icon actions against a local HTTP server with scripted replies, then checks
// both the result each action reports and the request the server recorded. Upload, update and
// history report through a signal caught by a QSignalSpy, while deletion calls back a function
// given with its request. The server and the temporary folder are shared by the tests, and the
// server is cleared before each one, so a script has to be set inside the test that needs it.
class tst_ActUserIco : public QObject {
    Q_OBJECT
    HttpTestServer m_server;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        pointClientAt(m_dir.path(), m_server.hostAndPort());
        // The reply types travel as signal arguments. QSignalSpy stores them as QVariant, which
        // needs the types registered before a spy is made.
        qRegisterMetaType<ActUserUploadIcoRsp>();
        qRegisterMetaType<ActUserUpdateIcoRsp>();
        qRegisterMetaType<ActUserIcoGetAllRsp>();
    }
    // Runs before every test function and data row. Reading the first recorded request with
    // value(0) relies on nothing being left from an earlier test.
    void init() { m_server.clear(); }

    void uploadStreamsMultipartBody() {
        setApiToken(QStringLiteral("tok-9"));
        const QString path = m_dir.filePath(QStringLiteral("head.png"));
        QByteArray image(70000, '\0');
        // Multiplying by 7 and keeping the low byte runs through all 256 values before repeating,
        // for example i = 37 gives 259, stored as 3. Zero bytes and line breaks therefore occur in
        // the image, and a body handled as text would not compare equal.
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 7);
        {
            // The inner block closes the file, so its buffered bytes are on disk before the upload
            // opens it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(image);
        }
        m_server.script(QStringLiteral("/qtask/proxy/user/my/upload_header_ico.json"),
                        HttpTestReply::json("{\"result\":0,\"url\":\"http://h/new.png\"}"));
        ActUserUploadIco act;
        QVERIFY(act.boundary().size() >= 16);
        // Each action makes its own boundary, so the checks below take it from the action that
        // sent the request.
        QVERIFY(act.boundary() != ActUserUploadIco().boundary());
        QSignalSpy spy(&act, &ActUserUploadIco::sigGetHttpResult);
        QSignalSpy progress(&act, &ActUserUploadIco::sigUpdatePrg);
        act.setIconPath(path);
        act.start();
        QVERIFY(spy.wait(5000));
        const auto rsp = spy.at(0).at(0).value<ActUserUploadIcoRsp>();
        QVERIFY(rsp.isSucced);
        QCOMPARE(rsp.url, QStringLiteral("http://h/new.png"));
        const HttpTestRequest req = m_server.requests().value(0);
        QCOMPARE(req.headers.value("content-type"),
                 "multipart/form-data; boundary=" + act.boundary().toLatin1());
        // The body has to open with the delimiter and end with the closing form, which has two
        // more hyphens. The header names the boundary without the leading hyphens.
        QVERIFY(req.body.startsWith("--" + act.boundary().toLatin1() + "\r\n"));
        QVERIFY(req.body.endsWith("\r\n--" + act.boundary().toLatin1() + "--\r\n"));
        // The length covers the whole body with delimiters and part headers, so it is larger than
        // the 70000 image bytes.
        QCOMPARE(req.headers.value("content-length").toLongLong(), qint64(req.body.size()));
        // The token is sent twice: in the query and as the first part of the form, ahead of the
        // file.
        QCOMPARE(req.queryValue(QStringLiteral("token")), QStringLiteral("tok-9"));
        QCOMPARE(req.parts.size(), 2);
        QCOMPARE(req.parts[0].name, QStringLiteral("token"));
        QCOMPARE(req.parts[0].data, QByteArray("tok-9"));
        QCOMPARE(req.parts[1].name, QStringLiteral("file"));
        QVERIFY(req.parts[1].fileName.endsWith(QStringLiteral(".png")));
        QCOMPARE(req.parts[1].data, image);
        QVERIFY(!progress.isEmpty());
        // The second argument of the last progress signal is the full body size, so progress is
        // measured over the multipart framing as well as the image.
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(req.body.size()));
        setApiToken(QString());
    }

    void missingFileFailsAtOnce() {
        ActUserUploadIco act;
        QSignalSpy spy(&act, &ActUserUploadIco::sigGetHttpResult);
        act.setIconPath(m_dir.filePath(QStringLiteral("nope.png")));
        act.start();
        // The failure is reported inside start(), before any event loop runs, so the spy is read
        // without waiting.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<ActUserUploadIcoRsp>().msg, QStringLiteral("文件打开失败"));
        // Gives a request sent by mistake time to reach the server before the count is compared
        // with zero.
        QTest::qWait(20);
        QCOMPARE(m_server.requestCount(), 0);
        // The failed start leaves the action free for the next one.
        act.start();
        QCOMPARE(spy.count(), 2);
    }

    void uploadNameTakesTheSuffixOfTheFileName_data() {
        QTest::addColumn<QString>("relPath");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("suffix") << "pics/me.jpg"
                                << ".jpg";
        // The only dot is in the folder name. The file name has no suffix, so a bare "." is
        // expected and the uploaded name has 36 + 1 = 37 characters; searching the whole path for
        // the last dot would give ".v2/head".
        QTest::newRow("dot only in the folder") << "a.v2/head"
                                                << ".";
    }
    void uploadNameTakesTheSuffixOfTheFileName() {
        QFETCH(QString, relPath);
        QFETCH(QString, suffix);
        const QString path = m_dir.filePath(relPath);
        // The relative path contains a folder that does not exist yet, and QFile does not create
        // folders when it opens a file.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("img");
        }
        m_server.script(QStringLiteral("/qtask/proxy/user/my/upload_header_ico.json"),
                        HttpTestReply::json("{\"result\":0,\"url\":\"http://h/n.png\"}"));
        ActUserUploadIco act;
        QSignalSpy spy(&act, &ActUserUploadIco::sigGetHttpResult);
        act.setIconPath(path);
        act.start();
        QVERIFY(spy.wait(5000));
        const QString name = m_server.requests().value(0).parts.value(1).fileName;
        // "<uuid>" + suffix, nothing of the folder.
        QCOMPARE(name.size(), 36 + suffix.size());
        QVERIFY2(name.endsWith(suffix), qPrintable(name));
        QVERIFY(!name.contains(QLatin1Char('/')));
    }

    void makeCurrentAndHistory() {
        // The refusal has no msg, so the action has to supply its own text, which is checked
        // below.
        m_server.script(QStringLiteral("/qtask/proxy/user/my/change_header_ico.json"),
                        HttpTestReply::json("{\"result\":-2}"));
        // The ids come in three shapes: the number 12 is read as "12", the string "13" becomes
        // "0", and the third entry has none. An entry without an id still stays in the list.
        m_server.script(QStringLiteral("/qtask/proxy/user/my/history_header_ico.json"),
                        HttpTestReply::json("{\"result\":0,\"icos\":[{\"id\":12,\"url\":\"u1\"},{\"id\":"
                                            "\"13\",\"url\":\"u2\"},{\"url\":\"u3\"}]}"));
        ActUserUpdateIco set;
        QSignalSpy s1(&set, &ActUserUpdateIco::sigGetHttpResult);
        set.setIconUrl(QStringLiteral("http://h/a.png"));
        set.start();
        ActUserIcoGetAll all;
        QSignalSpy s2(&all, &ActUserIcoGetAll::sigGetHttpResult);
        all.start();
        // Both actions run at the same time and may finish in either order, so the sum of the two
        // counts is awaited.
        QTRY_COMPARE(s1.count() + s2.count(), 2);
        QCOMPARE(s1.at(0).at(0).value<ActUserUpdateIcoRsp>().msg, QStringLiteral("修改头像失败！！！"));
        const auto history = s2.at(0).at(0).value<ActUserIcoGetAllRsp>();
        QCOMPARE(history.icos.size(), 3);
        QCOMPARE(history.icos[0].id, QStringLiteral("12"));
        QCOMPARE(history.icos[1].id, QStringLiteral("0"));
        QCOMPARE(history.icos[2].url, QStringLiteral("u3"));
        // The request is looked up by its path, since its place among the recorded requests
        // depends on which one arrived first.
        QCOMPARE(m_server.requestsTo(QStringLiteral("/qtask/proxy/user/my/change_header_ico.json"))
                     .value(0)
                     .formValue(QStringLiteral("ico")),
                 QStringLiteral("http://h/a.png"));
    }

    void deleteHistory() {
        m_server.script(QStringLiteral("/qtask/proxy/user/my//delete_history_header_ico.json"),
                        HttpTestReply::json("{\"result\":0,\"msg\":\"ok\"}"));
        // Both callbacks append here by reference. The list is declared before the actions and so
        // is destroyed after them.
        QList<ActUserIcoDelRsp> got;
        ActUserIcoDel none;
        none.setRequest({}, [&](const ActUserIcoDelRsp& r) { got << r; });
        // With no ids, start() sends nothing and the callback is not called either, so a caller
        // cannot count on an answer for an empty list.
        none.start();
        QTest::qWait(50);
        QVERIFY(got.isEmpty());
        QCOMPARE(m_server.requestCount(), 0);

        ActUserIcoDel act;
        // The ids are deliberately out of order, so sorting them on the way would be noticed.
        act.setRequest({QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")},
                       [&](const ActUserIcoDelRsp& r) { got << r; });
        act.start();
        QTRY_COMPARE(got.size(), 1);
        QVERIFY(got[0].isSucced);
        QStringList ids;
        // Each id is a form field of its own under the repeated name ico_id, so the values are
        // collected from all pairs in the order sent.
        for (const auto& p : m_server.requests().value(0).form)
            if (p.first == QLatin1String("ico_id"))
                ids << p.second;
        QCOMPARE(ids, QStringList({"3", "1", "2"}));
    }
};

QTEST_GUILESS_MAIN(tst_ActUserIco)
#include "tst_ActUserIco.moc"
