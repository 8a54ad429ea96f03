// Against the local demo service: lina's demo history, synced into a fresh store, holds a
// picture, an emoticon, a link, a task number, voice messages and an offline file; the transcript
// draws each as its kind, and every file a message names downloads with the size it announces.
#include <QtTest>

#include "app/AudioPlayManager.h"
#include "app/ChatMessageHtml.h"
#include "app/ChatTextHelpers.h"
#include "app/MediaCache.h"
#include "app/SessionValues.h"
#include "im/actions/ActIMSyncGroupAllMsg.h"
#include "im/actions/ActIMSyncPrivateAllMsg.h"
#include "im/chatview/HttpPictureDownloads.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/store/DBChatRecord.h"
#include "storage/DBManager.h"
#include "tests/login/LoginTestEnv.h"
#include "tests/support/FakeDirectoryLookup.h"
#include "tests/support/TestStores.h"
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/localservice/DemoChatApi.h"
#include "tests/support/localservice/LocalDemoService.h"
#include "tests/support/msg/ZulTestServer.h"
#include "transfer/ActFileDownload.h"

#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegExp>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

#include <functional>
#include <memory>

namespace {
// The private sync reports through a plain function and a void pointer, so take casts the pointer
// back to the sink. The sink must outlive the request; initTestCase declares it first, so it is
// destroyed last even when a check there returns early.
struct DemoKindsPrivateSink {
    QList<ActIMSyncPrivateAllMsgRsp> got;
    static void take(const ActIMSyncPrivateAllMsgRsp& rsp, void* self) {
        static_cast<DemoKindsPrivateSink*>(self)->got << rsp;
    }
};

// The picture addresses of a text body.
QStringList pictureSources(const QString& body) {
    QRegExp re(imageTagPattern(), Qt::CaseInsensitive);
    // Non-greedy matching keeps two image tags in one body from being taken as a single match.
    re.setMinimal(true);
    QStringList out;
    // Each search resumes behind the previous match. Emoticons have relative addresses such as
    // faceimages/[, so the http check leaves them out.
    for (int pos = 0; (pos = re.indexIn(body, pos)) >= 0; pos += re.matchedLength())
        if (re.cap(1).startsWith(QLatin1String("http")))
            out << re.cap(1);
    return out;
}

using Kind = std::function<bool(const MsgSendInfo&)>;
} // namespace

// initTestCase starts the service, syncs and fills the three conversations; the later slots read
// them. Qt Test runs the slots in the order they are declared and each _data function just before
// its test, after initTestCase. The order matters: namedFilesDownloadWithTheirSize puts the
// pictures into the cache from which transcriptDrawsEachKind and the screenshot expect them.
class TestChatDemoKinds : public QObject {
    Q_OBJECT
    HttpPictureDownloads m_http;
    // Refers to m_http, which has to stay declared above it.
    MsgImageDownloadQueue m_pictures{m_http};
    TestStores m_stores;
    // Stands above m_service, which is given a path inside it, so the directory is removed after
    // the service has been destroyed.
    QTemporaryDir m_dir;
    LocalDemoService m_service;
    // Account uuids, known once the service runs. The client acts as lina.
    QString m_lina, m_zhangwei, m_wangfang;
    // Stored records of lina's conversations, oldest first: 1 private, 2 group.
    QList<MsgSendInfo> m_withZhangwei, m_withWangfang, m_group;
    // Created once the uuids are known. Views borrow it by reference, so it must outlive them.
    std::unique_ptr<FakeDirectoryLookup> m_directory;

    // Maps a kind's name to a test on the stored record. The names double as test data, so
    // renaming one means changing the rows that use it. Kinds may overlap: a text with both a link
    // and a task number is found under both. The map is built anew on each call because the
    // service's address is not known before it starts, and the lambdas capture by value because
    // they outlive this function.
    QMap<QString, Kind> kinds() const {
        const QString files = m_service.http()->baseUrl() + QStringLiteral("/demo/chatfiles/");
        // Three to eight digits standing as a word: T102 matches, while T12 is too short and
        // T123456789 has no word boundary after the eighth digit.
        const QRegExp taskNumber(QStringLiteral("\\bT[0-9]{3,8}\\b"));
        return {
            {"picture",
             [files](const MsgSendInfo& r) {
                 return r.recordType == 1 && r.body.contains("<img src=\"" + files);
             }},
            {"emoticon",
             [](const MsgSendInfo& r) { return r.recordType == 1 && r.body.contains("src=\"faceimages/["); }},
            {"link", [](const MsgSendInfo& r) { return r.recordType == 1 && r.body.contains("https://"); }},
            {"task number",
             [taskNumber](const MsgSendInfo& r) {
                 return r.recordType == 1 && taskNumber.indexIn(r.body) >= 0;
             }},
            {"voice", [](const MsgSendInfo& r) { return r.recordType == 2; }},
            {"offline file", [](const MsgSendInfo& r) { return r.recordType == 5; }},
        };
    }

    const QList<MsgSendInfo>& conversation(const QString& name) const {
        // Any other name gives the group, so a misspelt one is not noticed here.
        return name == "zhangwei" ? m_withZhangwei : name == "wangfang" ? m_withWangfang : m_group;
    }

    // The newest record of that kind in a conversation; empty when there is none.
    MsgSendInfo newest(const QString& conv, const QString& kind) const {
        // The name must be a key of kinds(); an unknown one gives an empty function, and calling
        // that throws.
        const Kind is = kinds().value(kind);
        const QList<MsgSendInfo>& list = conversation(conv);
        // The lists are sorted by ascending version, so the first hit from the end is the newest.
        for (int i = list.size() - 1; i >= 0; --i)
            if (is(list.at(i)))
                return list.at(i);
        return MsgSendInfo();
    }

    MsgInformation display(const MsgSendInfo& r, const QString& conv) const {
        MsgInformation m;
        // Takes the client's own conversion from record to displayed message, so the tests see the
        // HTML and the voice and file fields the transcript would get.
        storedRecordToMsgInformation(*m_directory, r, conv == "group" ? GROUP_CHAT_WIDGET : USER_CHAT_WIDGET,
                                     m);
        return m;
    }

    // Uses the sync answer just for its ids and reads each record back from the database, so the
    // tests judge what was stored and not what was sent. Records of other conversations are
    // skipped, and so are those the store cannot find; the latter show up later as a missing kind.
    QList<MsgSendInfo> stored(const QList<ActRecordInfo>& synced, int kind, const QString& conv) {
        DBChatRecord* store = DBManager::instance()->chatRecordDb();
        QList<MsgSendInfo> out;
        for (const ActRecordInfo& r : synced) {
            if (r.chatObjectId != conv)
                continue;
            MsgSendInfo s;
            if (store->getRecordById(kind, r.id, s))
                out << s;
        }
        // Equal versions keep the order in which the sync delivered them.
        std::stable_sort(out.begin(), out.end(),
                         [](const MsgSendInfo& a, const MsgSendInfo& b) { return a.version < b.version; });
        return out;
    }

    static void draw(MsgContentWebView& view, const QList<MsgInformation>& list, const QString& me) {
        MsgAppendOption opt;
        opt.placementKind = 1;
        for (const MsgInformation& m : list) {
            // The sender decides the side: lina's messages are drawn as her own, all others as the
            // peer's.
            if (m.senderId == me)
                view.appendOwnBubbleMsg(m, opt);
            else
                view.appendPeerBubbleMsg(m, opt);
            // Set after the message is appended, so each one is given the time of the one before
            // it; the first gets the option's default.
            opt.previousTime = m.time;
        }
    }

    // Downloads through the client's download action; the bytes, or a null array on failure.
    QByteArray download(const QString& url, const QString& path) {
        ActFileDownloadReq req;
        req.url = url;
        req.savePath = path;
        req.overwrite = true;
        ActFileDownload act(req);
        // Connected before the start. The wait counts signals that arrive while it runs the event
        // loop, so it relies on the action finishing asynchronously.
        QSignalSpy done(&act, &ActFileDownload::sigFiledownloadFinish);
        act.start();
        if (!done.wait(5000))
            return QByteArray();
        // The first argument of the first signal carries the result; reading it back needs the
        // metatype registered in initTestCase.
        if (!done.first().first().value<ActFileDownloadRsp>().isSucceed)
            return QByteArray();
        // Reads the saved file, not the network answer, so a download that reports success but
        // writes nothing gives an empty array, which the caller rejects.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // The steps build on each other: the service has addresses and accounts only once started, and
    // the syncs need the client pointed at it and logged in. If a check fails here, Qt Test skips
    // the test functions.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qRegisterMetaType<ActFileDownloadRsp>();
        QVERIFY(m_service.start(m_dir.filePath("service")));
        pointClientAt(m_dir.path(), m_service.http()->hostAndPort(), m_service.msg()->host(),
                      m_service.msgPort());
        m_lina = m_service.findByAccount("lina")->uuid;
        m_zhangwei = m_service.findByAccount("zhangwei")->uuid;
        m_wangfang = m_service.findByAccount("wangfang")->uuid;
        setApiToken(m_service.tokenFor(*m_service.findByAccount("lina")));
        setApiUserId(m_lina);
        setUserId(m_lina);

        DemoKindsPrivateSink sink;
        ActIMSyncPrivateAllMsg privateSync;
        privateSync.setParam({m_lina, 0, 1}, &DemoKindsPrivateSink::take, &sink);
        privateSync.start();
        // Runs the event loop until the first answer is in; without it the answer could not be
        // delivered.
        QVERIFY(QTest::qWaitFor([&] { return !sink.got.isEmpty(); }, 5000));
        QVERIFY(sink.got.first().success);
        // Declared before groupSync because the lambda below holds a reference to it.
        QList<ActIMSyncGroupAllMsgRsp> groupGot;
        ActIMSyncGroupAllMsg groupSync;
        connect(&groupSync, &ActIMSyncGroupAllMsg::sigGetHttpResult, this,
                [&](const ActIMSyncGroupAllMsgRsp& rsp) { groupGot << rsp; });
        groupSync.setParam({m_lina, 0, 1});
        groupSync.start();
        QVERIFY(QTest::qWaitFor([&] { return !groupGot.isEmpty(); }, 5000));
        QVERIFY(groupGot.first().success);

        DBChatRecord* store = DBManager::instance()->chatRecordDb();
        QVERIFY(store);
        // Filled by both updates but not read again; stored() goes by the ids of the sync answers.
        QList<ActRecordInfo> fresh;
        QVERIFY(store->updateRecordForSync(sink.got.first().records, 1, fresh));
        QVERIFY(store->updateRecordForSync(groupGot.first().records, 2, fresh));
        // A private record carries the other person's uuid as its conversation, a group record the
        // group id. The 1 and 2 must agree with the kinds given to updateRecordForSync above.
        m_withZhangwei = stored(sink.got.first().records, 1, m_zhangwei);
        m_withWangfang = stored(sink.got.first().records, 1, m_wangfang);
        m_group = stored(groupGot.first().records, 2, DemoChatApi::groupId());
        // With an empty conversation, newest() would return blank records and the later failures
        // would be harder to place.
        QVERIFY(!m_withZhangwei.isEmpty() && !m_withWangfang.isEmpty() && !m_group.isEmpty());

        m_directory.reset(new FakeDirectoryLookup);
        m_directory->addUser(m_lina, QStringLiteral("李娜"), ":/defaultHeadImg/Woman.png");
        m_directory->addUser(m_zhangwei, QStringLiteral("张伟"), ":/defaultHeadImg/Man.png");
        m_directory->addUser(m_wangfang, QStringLiteral("王芳"), ":/defaultHeadImg/Woman.png");
    }

    void storeHoldsEachKind_data() {
        QTest::addColumn<QString>("conv");
        QTest::addColumn<QString>("kind");
        // Zhangwei's conversation has to hold every kind, so a new entry in kinds() becomes a row
        // here and needs a message in the demo history.
        for (const QString& kind : kinds().keys())
            QTest::newRow(qPrintable("zhangwei " + kind)) << "zhangwei" << kind;
        QTest::newRow("wangfang voice") << "wangfang"
                                        << "voice";
        QTest::newRow("wangfang emoticon") << "wangfang"
                                           << "emoticon";
        for (const char* kind : {"picture", "voice", "emoticon", "task number"})
            QTest::newRow(qPrintable(QStringLiteral("group ") + kind)) << "group" << kind;
    }

    void storeHoldsEachKind() {
        QFETCH(QString, conv);
        QFETCH(QString, kind);
        const MsgSendInfo r = newest(conv, kind);
        // A blank id is how newest() reports that nothing matched.
        QVERIFY2(!r.id.isEmpty(), "no such message stored");
        const QStringList members = conv == "zhangwei"   ? QStringList{m_lina, m_zhangwei}
                                    : conv == "wangfang" ? QStringList{m_lina, m_wangfang}
                                                         : QStringList{m_lina, m_zhangwei, m_wangfang};
        QVERIFY(members.contains(r.senderId));
        QVERIFY(r.isSendSucc);
        // The client reads it as what it is.
        const MsgInformation m = display(r, conv);
        QVERIFY(!m.displayHtml.isEmpty());
        // Voice messages and files need more than HTML: an address, a name, an id, and a size
        // above zero are what the download tests build on. The remaining kinds are checked by
        // their HTML alone.
        if (kind == "voice") {
            QVERIFY(!m.voice.url.isEmpty() && !m.voice.fileName.isEmpty() && !m.voice.fileId.isEmpty());
            QVERIFY(m.voice.duration > 0);
            QVERIFY(m.voice.fileSize > 0);
        } else if (kind == "offline file") {
            QVERIFY(!m.fileUrl.isEmpty() && !m.fileName.isEmpty() && !m.fileId.isEmpty());
            QVERIFY(m.fileSize > 0);
        }
    }

    void taskNumbersNameDemoTasks_data() {
        QTest::addColumn<QString>("conv");
        QTest::newRow("private") << "zhangwei";
        QTest::newRow("group") << "group";
    }

    void taskNumbersNameDemoTasks() {
        QFETCH(QString, conv);
        QRegExp number(QStringLiteral("\\bT[0-9]{3,8}\\b"));
        // This search also fills cap(0), used below for the address and the comparison, so it has
        // to run first.
        QVERIFY(number.indexIn(newest(conv, "task number").body) >= 0);
        QNetworkAccessManager net;
        const QString url = m_service.http()->baseUrl() + "/qtask/api/task/detail/" + number.cap(0) +
                            ".json?method=find_by_show_id&token=" + apiToken();
        // The reply is a child of net. Declared after it, the pointer frees the reply first; in
        // the other order it would be freed twice.
        std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(QUrl(url))));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(5000));
        // An answer that is not JSON or has no task turns into an empty object and fails at the
        // comparison below.
        const QJsonObject task = QJsonDocument::fromJson(reply->readAll()).object().value("task").toObject();
        QCOMPARE(task.value("show_id").toString(), number.cap(0));
        QVERIFY(!task.value("name").toString().isEmpty());
    }

    // Pictures go where the transcript's image jobs keep them, so the drawing below finds them.
    void namedFilesDownloadWithTheirSize_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("announced"); // -1: a picture, whose message names no size
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("format");
        for (const QString& conv : {QStringLiteral("zhangwei"), QStringLiteral("group")}) {
            const QStringList sources = pictureSources(newest(conv, "picture").body);
            // Exactly one address per picture message, which also makes first() below valid. On
            // failure the function returns and adds no more rows.
            QCOMPARE(sources.size(), 1);
            QTest::newRow(qPrintable(conv + " picture"))
                << sources.first() << imageCachePath(sources.first()) << qint64(-1) << 0 << "png";
        }
        for (const QString& conv :
             {QStringLiteral("zhangwei"), QStringLiteral("wangfang"), QStringLiteral("group")}) {
            // Address, size and duration come from the message itself, so the test compares the
            // file with what its own message announces.
            const MsgInformation m = display(newest(conv, "voice"), conv);
            QTest::newRow(qPrintable(conv + " voice"))
                << m.voice.url << AudioPlayManager::soundFilePath(m.voice.url) << m.voice.fileSize
                << m.voice.duration << "wav";
        }
        const MsgInformation file = display(newest("zhangwei", "offline file"), "zhangwei");
        // The last column selects the content check; anything but png or wav is treated as a
        // document.
        QTest::newRow("offline file")
            << file.fileUrl << m_dir.filePath("received/" + file.fileName) << file.fileSize << 0 << "docx";
    }

    void namedFilesDownloadWithTheirSize() {
        QFETCH(QString, url);
        QFETCH(QString, path);
        QFETCH(qint64, announced);
        QFETCH(int, duration);
        QFETCH(QString, format);
        // The slash matters: a base ending in port 5000 is also the beginning of an address on
        // port 50001.
        QVERIFY2(url.startsWith(m_service.http()->baseUrl() + "/"), qPrintable(url));
        // Removes a copy left at this path, so the bytes read below must come from this download.
        QFile::remove(path);
        const QByteArray bytes = download(url, path);
        QVERIFY2(!bytes.isEmpty(), qPrintable(url));
        if (announced >= 0)
            QCOMPARE(qint64(bytes.size()), announced);
        if (format == "png") {
            // Naming the format makes a picture of another type fail even if Qt could decode it.
            const QImage img = QImage::fromData(bytes, "PNG");
            QVERIFY(!img.isNull());
            QVERIFY(img.width() >= 100 && img.height() >= 60);
        } else if (format == "wav") {
            // Mono 16-bit PCM as long as the message says.
            QDataStream s(bytes);
            // WAV numbers are little-endian, while QDataStream reads big-endian unless told
            // otherwise.
            s.setByteOrder(QDataStream::LittleEndian);
            // The second buffer takes WAVE and the following "fmt " mark in one read.
            QByteArray riff(4, 0), wave(8, 0), data(4, 0);
            quint32 riffSize, fmtSize, rate, byteRate, dataSize;
            quint16 pcm, channels, align, bits;
            s.readRawData(riff.data(), 4);
            s >> riffSize;
            s.readRawData(wave.data(), 8);
            // These fields take 20 bytes after the first 16; the data mark and its size add 8, so
            // the samples start at byte 44. A longer format block would move the data mark and
            // fail the comparison below.
            s >> fmtSize >> pcm >> channels >> rate >> byteRate >> align >> bits;
            s.readRawData(data.data(), 4);
            s >> dataSize;
            QCOMPARE(riff, QByteArray("RIFF"));
            QCOMPARE(wave, QByteArray("WAVEfmt "));
            QCOMPARE(data, QByteArray("data"));
            QCOMPARE(int(pcm), 1);
            QCOMPARE(int(channels), 1);
            QCOMPARE(int(bits), 16);
            // The RIFF size leaves out its own first 8 bytes, the data size the whole 44-byte
            // header. Three seconds at 8000 Hz give 3 * 8000 * 2 = 48000 data bytes, a RIFF size
            // of 48036 and a file of 48044.
            QCOMPARE(qint64(riffSize) + 8, qint64(bytes.size()));
            QCOMPARE(qint64(dataSize) + 44, qint64(bytes.size()));
            QCOMPARE(qint64(dataSize), qint64(duration) * rate * 2);
            // Not silence.
            int loud = 0;
            // Joins two bytes into a signed sample, low byte first. The quint8 casts stop a byte
            // above 127 from spreading its sign into the other half. Bytes 00 F0 give -4096 and
            // count as loud; D0 07 give 2000 and do not.
            for (int i = 44; i + 1 < bytes.size(); i += 2)
                loud += qAbs(qint16(quint8(bytes.at(i)) | (quint8(bytes.at(i + 1)) << 8))) > 2000;
            // There are dataSize / 2 samples, so this asks for more than a tenth of them: of 48000
            // bytes, or 24000 samples, over 2400 must be loud.
            QVERIFY(loud > int(dataSize) / 20);
        } else {
            // A docx is a ZIP archive, which begins with this mark and keeps its entry names
            // uncompressed, so the document's path can be found in the raw bytes.
            QVERIFY(bytes.startsWith("PK\x03\x04"));
            QVERIFY(bytes.contains("word/document.xml"));
            // Ties the content to the name in the message. The search is in raw bytes, so the name
            // has to occur uncompressed.
            QVERIFY(bytes.contains(QFileInfo(path).completeBaseName().toUtf8()));
        }
    }

    void unknownFilesAreRefused_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("withToken");
        const QString good = pictureSources(newest("zhangwei", "picture").body).value(0);
        QVERIFY(!good.isEmpty());
        const QString base = m_service.http()->baseUrl() + "/demo/chatfiles/";
        // section('/', 0, -2) drops the last part: .../img-1/a.png becomes .../img-1. Each of the
        // first three rows spoils one part of a working address; the last keeps it whole and
        // leaves out the token.
        QTest::newRow("another name under a known id") << good.section('/', 0, -2) + "/other.png" << true;
        QTest::newRow("unknown id") << base + "img-9999/" + good.section('/', -1) << true;
        QTest::newRow("no name") << good.section('/', 0, -2) << true;
        QTest::newRow("without a token") << good << false;
    }

    void unknownFilesAreRefused() {
        QFETCH(QString, url);
        QFETCH(bool, withToken);
        QNetworkAccessManager net;
        // A plain request instead of download(), because the status and the body of the refusal
        // are what is examined.
        std::unique_ptr<QNetworkReply> reply(
            net.get(QNetworkRequest(QUrl(withToken ? url + "?token=" + apiToken() : url))));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(5000));
        const QByteArray body = reply->readAll();
        QVERIFY(QImage::fromData(body).isNull());
        // With a token the refusal is told by the HTTP status, without one by a code in the body;
        // in that case the status is not compared.
        if (withToken)
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        else
            QVERIFY(body.contains("-10001"));
    }

    // Each selector must fit exactly one element of a transcript holding just that message. An
    // empty text means the element's text is not compared.
    void transcriptDrawsEachKind_data() {
        QTest::addColumn<QString>("conv");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("text");
        const QString picture = pictureSources(newest("zhangwei", "picture").body).value(0);
        const QString groupPicture = pictureSources(newest("group", "picture").body).value(0);
        // The expected source is the cached file, not the service's address, so both picture rows
        // depend on the earlier download test.
        QTest::newRow("picture from the cache")
            << "zhangwei"
            << "picture"
            << "img[ondblclick*='imageDoubleClick'][src='" + localFileUrl(imageCachePath(picture)) + "']"
            << "";
        QTest::newRow("group picture from the cache")
            << "group"
            << "picture"
            << "img[ondblclick*='imageDoubleClick'][src='" + localFileUrl(imageCachePath(groupPicture)) + "']"
            << "";
        QTest::newRow("emoticon") << "zhangwei"
                                  << "emoticon"
                                  << "img[src^='qrc:/faceimages/faceimages/'][src$='.gif']"
                                  << "";
        QTest::newRow("link")
            << "zhangwei"
            << "link"
            << "a[href='https://docs.quorvane.example/design/login-v2'][onclick*='linksMouseClicked']"
            << "https://docs.quorvane.example/design/login-v2";
        // The number is fixed, so it must be the one in the newest task message of the demo
        // history, here and in the group row.
        QTest::newRow("task number") << "zhangwei"
                                     << "task number"
                                     << "span[onclick*='openTaskDetail']"
                                     << "T102";
        QTest::newRow("group task number") << "group"
                                           << "task number"
                                           << "span[onclick*='openTaskDetail']"
                                           << "T111";
        const MsgInformation voice = display(newest("zhangwei", "voice"), "zhangwei");
        QTest::newRow("voice icon") << "zhangwei"
                                    << "voice"
                                    << "img[onclick*='playVoiceMsg']"
                                    << "";
        // The expected text follows the record: a duration of 7 is drawn as 7''.
        QTest::newRow("voice length") << "zhangwei"
                                      << "voice"
                                      << ".sound_time" << QString::number(voice.voice.duration) + "''";
        const MsgInformation file = display(newest("zhangwei", "offline file"), "zhangwei");
        QTest::newRow("offline file") << "zhangwei"
                                      << "offline file"
                                      << "a[onclick*='downloadOfflineFile']" << file.fileName;
    }

    void transcriptDrawsEachKind() {
        QFETCH(QString, conv);
        QFETCH(QString, kind);
        QFETCH(QString, selector);
        QFETCH(QString, text);
        const MsgSendInfo r = newest(conv, kind);
        QVERIFY(!r.id.isEmpty());
        // A new view for each row, so elements of other messages cannot add to the count.
        MsgContentWebView view({WebViewDeps{}, *m_directory, m_pictures, m_stores, nullptr});
        QSignalSpy loaded(&view, &MsgContentWebView::sigMsgContentWebLoaded);
        // The page may have finished loading before the spy was connected, in which case no
        // further signal would come; hence the look at isLoaded() first.
        QVERIFY(view.isLoaded() || loaded.wait(10000));
        draw(view, {display(r, conv)}, m_lina);
        QWebFrame* frame = view.page()->mainFrame();
        // Waits for the element to appear; the count below then catches one drawn twice.
        QTRY_VERIFY_WITH_TIMEOUT(!frame->findAllElements(selector).toList().isEmpty(), 3000);
        const QList<QWebElement> found = frame->findAllElements(selector).toList();
        QCOMPARE(found.size(), 1);
        if (!text.isEmpty())
            QCOMPARE(found.first().toPlainText().trimmed(), text);
    }

    void screenshotOfTheDemoEvening() {
        // lina's conversation with zhangwei from the picture on.
        const MsgSendInfo first = newest("zhangwei", "picture");
        QList<MsgInformation> list;
        for (const MsgSendInfo& r : m_withZhangwei)
            if (r.version >= first.version)
                list << display(r, "zhangwei");
        // A rough guard that the range from the picture on has at least one message per kind; it
        // counts messages, not kinds.
        QVERIFY(list.size() >= int(kinds().size()));
        MsgContentWebView view({WebViewDeps{}, *m_directory, m_pictures, m_stores, nullptr});
        view.resize(560, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy loaded(&view, &MsgContentWebView::sigMsgContentWebLoaded);
        QVERIFY(view.isLoaded() || loaded.wait(10000));
        draw(view, list, m_lina);
        // An image that is missing or still loading gives 0 in the script below, so the check
        // repeats until the file has been decoded.
        QWebFrame* frame = view.page()->mainFrame();
        // The cached picture is drawn at its own size.
        QTRY_VERIFY_WITH_TIMEOUT(
            frame->evaluateJavaScript("var i=document.querySelector(\"img[src^='file:']\");"
                                      "i&&i.complete?i.naturalWidth:0")
                    .toInt() > 0,
            5000);
        // The voice length beside its bubble is in the bubbles' size, not the page's default.
        QCOMPARE(
            frame
                ->evaluateJavaScript("var t=document.querySelector('.sound_time'),"
                                     "d=document.querySelector('.leftdialog');"
                                     "t&&d?getComputedStyle(t).fontSize+' '+getComputedStyle(d).fontSize:''")
                .toString(),
            QStringLiteral("12px 12px"));
        // Leaves time for outstanding painting before the window is grabbed.
        QTest::qWait(300);
        const QImage shot = view.grab().toImage();
        QVERIFY(!shot.isNull());
        int coloured = 0;
        // Looks at every fourth pixel both ways: at 560 by 900 that is 140 * 225 = 31500 points,
        // of which more than 1000 must not be white.
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                coloured += shot.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY2(coloured > 1000, "the transcript drew next to nothing");
        // QV_BUILD_DIR has to be a quoted string from the build, since it is joined to the literal
        // beside it.
        const QString dirPath = QStringLiteral(QV_BUILD_DIR "/screenshots/chatview");
        QVERIFY(QDir().mkpath(dirPath));
        QVERIFY(shot.save(dirPath + "/demo_conversation.png"));
    }

    // The views are local to their test functions, so none still refers to the directory.
    void cleanupTestCase() { m_directory.reset(); }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestChatDemoKinds)
#include "tst_ChatDemoKinds.moc"
