// The endpoint table from the installation's hosts and the common request parameters.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "api/ApiUrls.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"

// Checks the URL table and the common parameters, which are global state fed by one ini file in a
// temporary directory. The order of the slots matters: the first two need a table not yet built
// and a file not yet written, and later ones write the hosts and rebuild the table themselves.
class tst_ApiUrls : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_ini;

    // Rewrites the file InstallSettings was pointed at in initTestCase(), replacing all four
    // values, so a test does not depend on the hosts an earlier one left.
    void writeHosts(const QString& api, const QString& msgApi, const QString& msgHost, int msgPort) {
        QSettings s(m_ini, QSettings::IniFormat);
        s.setValue("server/apiHost", api);
        s.setValue("server/msgApiHost", msgApi);
        s.setValue("server/msgHost", msgHost);
        s.setValue("server/msgPort", msgPort);
        s.sync();
    }

    // Joins the pairs into one text, so a single comparison covers names, values, order and
    // left-out parameters.
    static QString paramsText(const ParamList& list) {
        QStringList out;
        for (const auto& p : list)
            out << p.first + '=' + p.second;
        return out.join('|');
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_ini = m_dir.filePath("QuorVane.ini");
        // The path is set but no file is created, which shippedDefaultsWithoutSettingsFile()
        // relies on.
        InstallSettings::setFilePath(m_ini);
    }
    void cleanup() {
        // Puts the globals back after each test and data row. The defaults test expects https
        // addresses without choosing the scheme itself, so https is the resting state.
        setUseHttpsScheme(true);
        setApiToken(QString());
        setApiCompanyId(QString());
        setApiBuild(QString());
    }

    // Must run first: nothing has built the table yet.
    void everyEntryIsEmptyBeforeInit() {
        // Qt Test runs the slots in the order they are declared, and no code before this one calls
        // initApiUrls(). An address read too early is an empty string.
        QVERIFY(apiUrls().taskServerUrl.isEmpty());
        QVERIFY(apiUrls().userLogin.isEmpty());
        QVERIFY(apiUrls().groupDelAll.isEmpty());
    }

    void shippedDefaultsWithoutSettingsFile() {
        // Guards the order of the slots: once a test has called writeHosts() the file exists and
        // the defaults can no longer be seen.
        QVERIFY(!QFile::exists(m_ini));
        // Kinds 0 and 1 give a scheme, a host and a closing slash, kind 2 gives a bare host and
        // kind 3 the port as text.
        QCOMPARE(getApiBaseUrl(0), QStringLiteral("https://task.quorvane.com/"));
        QCOMPARE(getApiBaseUrl(1), QStringLiteral("https://msg.quorvane.com/"));
        QCOMPARE(getApiBaseUrl(2), QStringLiteral("im.quorvane.com"));
        QCOMPARE(getApiBaseUrl(3), QStringLiteral("17000"));
    }

    void baseUrlsFollowSchemeAndHosts_data() {
        QTest::addColumn<bool>("https");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // The host setting may carry its own port, which is kept in the address.
        QTest::newRow("0 https") << true << 0 << "https://a.test:8443/";
        QTest::newRow("0 http") << false << 0 << "http://a.test:8443/";
        QTest::newRow("1 http") << false << 1 << "http://m.test/";
        QTest::newRow("2 no scheme") << false << 2 << "im.test";
        QTest::newRow("3 port") << true << 3 << "17001";
        // Kinds just outside 0 to 3, on either side, give an empty string.
        QTest::newRow("4 empty") << true << 4 << "";
        QTest::newRow("-1 empty") << true << -1 << "";
    }
    void baseUrlsFollowSchemeAndHosts() {
        QFETCH(bool, https);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // getApiBaseUrl() follows the file and the scheme without a call to initApiUrls(), unlike
        // the table, which keeps the values it was built with.
        writeHosts("a.test:8443", "m.test", "im.test", 17001);
        setUseHttpsScheme(https);
        QCOMPARE(getApiBaseUrl(kind), expected);
    }

    void tableEntriesAreBasePlusSuffix_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // The table is built here, in the data function, because the rows copy their values from
        // it. The cleanup between rows switches the scheme back to https, but the copied strings
        // stay as they are.
        writeHosts("a.test", "m.test", "im.test", 17000);
        setUseHttpsScheme(false);
        initApiUrls();
        const ApiUrls& u = apiUrls();
        QTest::newRow("service root") << u.taskServiceRoot << "http://a.test/qtask";
        QTest::newRow("login") << u.userLogin << "http://a.test/qtask/proxy/user/login.json";
        // The double slash belongs to the expected address; tidying it in the table would change
        // the path sent to the service.
        QTest::newRow("double slash kept")
            << u.userDeleteHistoryHeaderIco
            << "http://a.test/qtask/proxy/user/my//delete_history_header_ico.json";
        QTest::newRow("unread on task base")
            << u.taskMyUnRead << "http://a.test/qtask/api/task/my_un_read.json";
        // This entry ends in a slash and is a prefix, not a full address.
        QTest::newRow("task prefix") << u.taskDetail << "http://a.test/qtask/api/task/detail/";
        // The %1 stays in the table as a placeholder, in the form QString::arg() fills in.
        QTest::newRow("my group after api/")
            << u.myGroupMembers << "http://a.test/qtask/api//user/my_group/%1/members.json";
        QTest::newRow("page") << u.dashboardPageUrl << "http://a.test/qtask/face/modules/analyze/index.html";
        QTest::newRow("api beside pages") << u.reminderList << "http://a.test/qtask/api/reminder/list.json";
        QTest::newRow("message api") << u.commSyncAll << "http://m.test/qmsg/comm/sync_all";
        QTest::newRow("private") << u.privateGetLowerVerMsg << "http://m.test/qmsg/private/get_lower_ver_msg";
        QTest::newRow("group") << u.groupDelOne << "http://m.test/qmsg/group/del_one";
    }
    void tableEntriesAreBasePlusSuffix() {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(value, expected);
    }
    void schemeIsReadWhenTheTableIsBuilt() {
        writeHosts("a.test", "m.test", "im.test", 17000);
        setUseHttpsScheme(false);
        initApiUrls();
        // A change of scheme after the build leaves the table alone; it takes effect with the next
        // initApiUrls().
        setUseHttpsScheme(true);
        QVERIFY(apiUrls().taskApiUrl.startsWith("http://"));
        initApiUrls();
        QVERIFY(apiUrls().taskApiUrl.startsWith("https://"));
    }

    void commonParamsBeforeAndAfterLogin_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("comp");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("expected");
        const QString key = InstallSettings::appKey();
        // An empty token or company id drops its parameter altogether, while an empty build is
        // still sent as build= with no value.
        QTest::newRow("before login") << ""
                                      << ""
                                      << ""
                                      << "app_key=" + key + "|plat=Windows|build=";
        QTest::newRow("after login") << "t1"
                                     << "c1"
                                     << "77"
                                     << "app_key=" + key + "|token=t1|comp_id=c1|plat=Windows|build=77";
        // The two are left out independently of each other: a token without a company id still
        // gives token=t1.
        QTest::newRow("token only") << "t1"
                                    << ""
                                    << "5"
                                    << "app_key=" + key + "|token=t1|plat=Windows|build=5";
    }
    void commonParamsBeforeAndAfterLogin() {
        QFETCH(QString, token);
        QFETCH(QString, comp);
        QFETCH(QString, build);
        QFETCH(QString, expected);
        setApiToken(token);
        setApiCompanyId(comp);
        setApiBuild(build);
        // An entry already in the list shows that the common parameters are added behind it and do
        // not replace it. It is taken out again before the comparison.
        ParamList list{{"first", "x"}};
        appendCommonParams(list);
        QCOMPARE(list.first().first, QStringLiteral("first"));
        list.removeFirst();
        QCOMPARE(paramsText(list), expected);
    }

    void commonQueryIsEncoded_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("comp");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("tail"); // after "?app_key=<key>"
        QTest::newRow("no token") << ""
                                  << ""
                                  << "12"
                                  << "&plat=Windows&build=12";
        QTest::newRow("plain") << "abc"
                               << "c9"
                               << ""
                               << "&token=abc&comp_id=c9&plat=Windows&build=";
        // Characters that would split or end the query are escaped: & becomes %26, = %3D, + %2B, #
        // %23, / %2F and ? %3F. A space becomes %20, not +.
        QTest::newRow("reserved chars")
            << "a&b=c+d#e f"
            << "x/y?"
            << "1"
            << "&token=a%26b%3Dc%2Bd%23e%20f&comp_id=x%2Fy%3F&plat=Windows&build=1";
        // Text is encoded as UTF-8 first, so this one character becomes three escaped bytes.
        QTest::newRow("non-ascii") << QStringLiteral("令") << ""
                                   << ""
                                   << "&token=%E4%BB%A4&plat=Windows&build=";
    }
    void commonQueryIsEncoded() {
        QFETCH(QString, token);
        QFETCH(QString, comp);
        QFETCH(QString, build);
        QFETCH(QString, tail);
        setApiToken(token);
        setApiCompanyId(comp);
        setApiBuild(build);
        // The result starts with its own question mark, so it can follow a path directly. The key
        // is compared as it stands, which holds as long as it contains no character that needs
        // escaping.
        QCOMPARE(appendCommonQuery(), "?app_key=" + InstallSettings::appKey() + tail);
    }
};

QTEST_GUILESS_MAIN(tst_ApiUrls)
#include "tst_ApiUrls.moc"
