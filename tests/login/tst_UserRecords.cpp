// The readers of the "user" and "comp" objects: value kinds, the two readings of a person,
// and which image is shown or queued for download.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "login/UserRecords.h"
#include "tests/support/FakeIconDownloads.h"

#include <memory>

namespace {
QJsonObject obj(const char* text) { return QJsonDocument::fromJson(text).object(); }
} // namespace

class tst_UserRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeIconDownloads> m_downloads;
    QStringList& queuedLines() { return m_downloads->lines; }

private slots:
    void initTestCase() {
        setApiUserId(QStringLiteral("me-1"));
        m_downloads = std::make_unique<FakeIconDownloads>();
    }
    void init() { queuedLines().clear(); }

    void valueKinds() {
        UserInfo u;
        UserRecords::readLoginUser(
            obj("{\"uuid\":\"u1\",\"id\":123,\"nick_name\":\"张三\",\"sex\":1,\"birthday\":0,"
                "\"create_date\":null,\"delete\":true,\"install_mobile\":1,\"phone\":5,\"version\":7}"),
            u, m_downloads.get());
        QCOMPARE(u.uuid, QStringLiteral("u1"));
        QCOMPARE(u.id, QStringLiteral("123"));
        QCOMPARE(u.nick_name, QStringLiteral("张三"));
        QCOMPARE(u.filled, 1);
        QCOMPARE(u.birthday, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).toLocalTime());
        QVERIFY(u.create_date.isNull());
        QVERIFY(u.last_up_date.isNull()); // missing reads like null
        QVERIFY(!u.is_delete);            // the literal true is no flag
        QVERIFY(u.install_mobile);
        QCOMPARE(u.phone, QString()); // a number is no text
        QCOMPARE(u.version, 7);

        UserInfo s;
        UserRecords::readLoginUser(obj("{\"id\":\"123\"}"), s, m_downloads.get());
        QCOMPARE(s.id, QStringLiteral("0"));
        QCOMPARE(s.sex, 0);
    }

    void headIconChoice_data() {
        QTest::addColumn<QString>("ico");
        QTest::addColumn<int>("sex");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("loginFile"); // "CACHE" = the cache path
        QTest::addColumn<QString>("profileFile");
        QTest::addColumn<bool>("queued");
        const QString woman = QStringLiteral(":/defaultHeadImg/Woman.png");
        const QString man = QStringLiteral(":/defaultHeadImg/Man.png");
        const QString url = QStringLiteral("https://img.example/a/b/head.png");
        QTest::newRow("cached") << url << 1 << true << "CACHE"
                                << "CACHE" << false;
        QTest::newRow("not cached, woman") << url << 1 << false << woman << QString() << true;
        QTest::newRow("no suffix") << QStringLiteral("http://img.example/a.b/head") << 1 << false << woman
                                   << woman << false;
        QTest::newRow("not http") << QStringLiteral("/img/head.png") << 2 << false << man << man << false;
        QTest::newRow("sex 0, not cacheable") << QString() << 0 << false << man << QString() << false;
    }
    void headIconChoice() {
        QFETCH(QString, ico);
        QFETCH(int, sex);
        QFETCH(bool, cached);
        QFETCH(QString, loginFile);
        QFETCH(QString, profileFile);
        QFETCH(bool, queued);
        // The login reply names the person signing in: the picture is cached in their folder.
        // A profile is read for the signed-in user (me-1), into theirs.
        const QString loginCache =
            UserRecords::iconCacheFile(userHeadIcoDirFor(QStringLiteral("u9")), ico).path();
        const QString cachePath = UserRecords::iconCachePath(ico);
        for (const QString& path : {loginCache, cachePath}) {
            QFile::remove(path);
            if (cached) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("png");
            }
        }
        QJsonObject user{{QStringLiteral("uuid"), QStringLiteral("u9")},
                         {QStringLiteral("ico"), ico},
                         {QStringLiteral("sex"), sex}};
        UserInfo a;
        UserRecords::readLoginUser(user, a, m_downloads.get());
        QCOMPARE(a.ico_file, loginFile == QLatin1String("CACHE") ? loginCache : loginFile);
        QCOMPARE(queuedLines().size(), queued ? 1 : 0);
        if (queued)
            QCOMPARE(queuedLines().first(), QStringLiteral("head u9 ") + ico + QLatin1Char(' ') + loginCache);
        // A reader given no downloads picks the same image and queues nothing.
        queuedLines().clear();
        UserInfo none;
        UserRecords::readLoginUser(user, none, nullptr);
        QCOMPARE(none.ico_file, a.ico_file);
        QVERIFY(queuedLines().isEmpty());
        UserInfo b;
        UserRecords::readProfileUser(QJsonObject{{QStringLiteral("user"), user}}, b, m_downloads.get());
        QCOMPARE(b.ico_file, profileFile == QLatin1String("CACHE") ? cachePath : profileFile);
        QFile::remove(cachePath);
        QFile::remove(loginCache);
    }

    // The login reply is read before its user is the signed-in one: in a client just started no
    // one is, after a change of account the one before is. The picture and the logo the person
    // signing in has cached are found all the same, and not fetched again.
    void loginReadingFindsTheSigningInUsersCache_data() {
        QTest::addColumn<QString>("signedInBefore");
        QTest::newRow("client just started") << QString();
        QTest::newRow("another account before") << QStringLiteral("me-1");
    }
    void loginReadingFindsTheSigningInUsersCache() {
        QFETCH(QString, signedInBefore);
        setApiUserId(signedInBefore);
        const QString ico = QStringLiteral("http://img.local/u7/head.png");
        const QString logo = QStringLiteral("http://img.local/c7/logo.png");
        const QString dir = userHeadIcoDirFor(QStringLiteral("u7"));
        const QString picture = UserRecords::iconCacheFile(dir, ico).path();
        const QString logoFile = UserRecords::iconCacheFile(dir, logo).path();
        for (const QString& path : {picture, logoFile}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("png");
        }
        UserInfo u;
        UserRecords::readLoginUser(QJsonObject{{QStringLiteral("uuid"), QStringLiteral("u7")},
                                               {QStringLiteral("ico"), ico},
                                               {QStringLiteral("sex"), 1}},
                                   u, m_downloads.get());
        CompanyInfo c;
        UserRecords::readCompany(
            QJsonObject{{QStringLiteral("uuid"), QStringLiteral("c7")}, {QStringLiteral("ico"), logo}}, 1, c,
            m_downloads.get(), userHeadIcoDirFor(u.uuid));
        setApiUserId(QStringLiteral("me-1"));
        QCOMPARE(u.ico_file, picture);
        QCOMPARE(c.logo_file, logoFile);
        QVERIFY2(queuedLines().isEmpty(), qPrintable(queuedLines().join(QLatin1Char('\n'))));
        QFile::remove(picture);
        QFile::remove(logoFile);
    }

    // The file names of pictures cached by earlier runs: the MD5 of the URL's UTF-8 and what follows
    // the last segment's last dot, whatever the URL escapes or spells outside ASCII. The queue and the
    // hub keep the folder and the name apart; put together they are the same file.
    void cachePathIsMd5InHeadIconFolder_data() {
        QTest::addColumn<QString>("ico");
        QTest::addColumn<QString>("name");
        QTest::newRow("query") << "http://h/x.jpg?v=2"
                               << "36a0e9cef69d30a9c6dbf4aec3fd2a6c.jpg?v=2";
        QTest::newRow("plain") << "https://img.local/h/c.png"
                               << "e02ec4ded2e2e7b76195a5fe67193879.png";
        QTest::newRow("percent escapes, capital suffix") << "https://img.local/%E5%BC%A0/head%20one.PNG"
                                                         << "957ed523c505797157beaa0465f8cce2.PNG";
        QTest::newRow("Chinese") << QStringLiteral("https://img.local/头像/张伟.jpeg")
                                 << "07fad5afe618789d9d37472a9ad0a430.jpeg";
        QTest::newRow("dot in a folder, fragment") << "http://img.local/a.b/head.png#top"
                                                   << "ee9704caed321df2efb10666f1770bde.png#top";
        QTest::newRow("space, brackets, @ and +") << "https://img.local/u/user@corp+1 (2).gif"
                                                  << "824d9b56184ef64f29fc6571f09277dc.gif";
    }
    void cachePathIsMd5InHeadIconFolder() {
        QFETCH(QString, ico);
        QFETCH(QString, name);
        const QString dir = userHeadIcoDir();
        QVERIFY(dir.endsWith(QLatin1Char('/')));
        QCOMPARE(UserRecords::iconCachePath(ico), dir + name);
        const PhotoPath file = UserRecords::iconCacheFile(dir, ico);
        QCOMPARE(file.name(), name);
        QCOMPARE(file.path(), dir + name);
        // The file keeps the caller's folder string, not a copy of its own.
        QCOMPARE(file.folder().constData(), dir.constData());
        QVERIFY(UserRecords::iconCacheFile(QString(), ico).isEmpty());
        QVERIFY(UserRecords::iconCacheFile(dir, QStringLiteral("http://h/noSuffix")).isEmpty());
    }

    void profileReading() {
        UserInfo u;
        UserRecords::readProfileUser(obj("{\"user\":{\"job_num\":\"A7\",\"status\":1,\"install_mobile\":1}}"),
                                     u, m_downloads.get());
        QCOMPARE(u.job_num, QStringLiteral("A7"));
        QVERIFY(!u.install_mobile); // only for status 0
        const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).toLocalTime();
        QCOMPARE(u.hire_date, epoch);
        QCOMPARE(u.termination_date, epoch);
        UserInfo l;
        UserRecords::readLoginUser(obj("{\"job_num\":\"A7\"}"), l, m_downloads.get());
        QVERIFY(l.job_num.isEmpty());
        QVERIFY(l.hire_date.isNull());
    }

    void company() {
        CompanyInfo c;
        UserRecords::readCompany(
            obj("{\"uuid\":\"c1\",\"full_name\":\"星河\",\"member_num\":12,\"ico\":\"http://h/logo.png\","
                "\"slogan\":\"x\",\"delete\":1}"),
            5, c, m_downloads.get(), userHeadIcoDir());
        QCOMPARE(c.uuid, QStringLiteral("c1"));
        QCOMPARE(c.full_name, QStringLiteral("星河"));
        QCOMPARE(c.member_num, 12);
        QCOMPARE(c.version, 5);
        QVERIFY(c.slogan.isEmpty());
        QVERIFY(c.is_delete);
        QCOMPARE(c.logo_file, QStringLiteral(":/public/DefaultLogo.png"));
        QCOMPARE(queuedLines().size(), 1);
        QVERIFY(queuedLines().first().startsWith(QStringLiteral("logo c1 http://h/logo.png ")));
    }
};

QTEST_GUILESS_MAIN(tst_UserRecords)
#include "tst_UserRecords.moc"
