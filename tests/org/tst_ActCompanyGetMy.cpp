// The company list action against the HTTP test server.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "OrgActionEnv.h"
#include "app/CommonHelpers.h"
#include "app/UserPaths.h"
#include "org/ActCompanyGetMy.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "tests/support/TestStores.h"

namespace {
const QString kPath = QStringLiteral("/qtask/proxy/comp/my.json");

// Wraps the list in a successful reply. An empty list still produces "list":[], which the tests
// tell apart from a reply with no list at all.
QByteArray companies(const QJsonArray& list) {
    return QJsonDocument(QJsonObject{{"result", 0}, {"list", list}}).toJson(QJsonDocument::Compact);
}
} // namespace

// The server environment lives for the whole run, while the store and the session company are set
// anew before each test and each data row. m_store only borrows the store that m_env owns.
class tst_ActCompanyGetMy : public QObject {
    Q_OBJECT
    TestStores m_stores;
private slots:
    void initTestCase();
    void init();
    void firstCompanyBecomesTheSessionCompany();
    void onlyTheServersNoCompanyClearsTheSessionCompany_data();
    void onlyTheServersNoCompanyClearsTheSessionCompany();
    void networkFailureInMode3ServesTheStore();
    void dates_data();
    void dates();

private:
    ActCompanyGetMyRsp runOnce(int mode, IconDownloads* icons = nullptr);
    OrgActionEnv m_env;
    OrgTestStore* m_store = nullptr;
};

void tst_ActCompanyGetMy::initTestCase() {
    // QSignalSpy keeps the arguments of a signal as QVariants, so the response type has to be
    // known to the meta-type system before the first spy is made.
    qRegisterMetaType<ActCompanyGetMyRsp>("ActCompanyGetMyRsp");
    QVERIFY(m_env.start());
}

void tst_ActCompanyGetMy::init() {
    m_env.server.clear();
    m_store = &m_env.freshStore();
    // A marker that no scripted reply contains: afterwards "c-old" means the session company was
    // kept, an empty string that it was cleared, and another id that it was replaced.
    setApiCompanyId(QStringLiteral("c-old"));
}

ActCompanyGetMyRsp tst_ActCompanyGetMy::runOnce(int mode, IconDownloads* icons) {
    ActCompanyGetMy act(m_stores, icons);
    QSignalSpy spy(&act, &ActCompanyGetMy::sigGetHttpResult);
    act.startAsync(mode);
    // wait() is false when nothing arrives during the wait, which is also the case if the result
    // came inside startAsync; the second test keeps such a result. After a real timeout the caller
    // gets a default response.
    if (!spy.wait(5000) && spy.isEmpty())
        return ActCompanyGetMyRsp();
    // Leaves time for a wrong second report, which is then printed as a warning; the first result
    // is returned either way.
    QTest::qWait(50);
    if (spy.size() != 1)
        qWarning("%d results", int(spy.size()));
    return spy.first().first().value<ActCompanyGetMyRsp>();
}

void tst_ActCompanyGetMy::firstCompanyBecomesTheSessionCompany() {
    FakeIconDownloads downloads;
    DBUserInfo account;
    account.userId = QStringLiteral("u-me");
    account.loginId = QStringLiteral("me");
    // The account has to exist beforehand, as the test later reads the company name and icon back
    // from this row.
    QVERIFY(DBManager::instance()->userDb()->saveUser(account));
    const QString logo = QStringLiteral("https://img.local/logo/x.jpg");
    // Two companies, so the checks show that the first in the list is taken. The quote in the
    // address would break an SQL statement put together without escaping.
    m_env.server.script(
        kPath, HttpTestReply::json(companies({QJsonObject{{"uuid", "c-9"},
                                                          {"full_name", "九号公司"},
                                                          {"name", "九号"},
                                                          {"ico", logo},
                                                          {"tel", "010-1"},
                                                          {"address", "路'一"},
                                                          {"contact", "联系人"},
                                                          {"capital", "1亿"},
                                                          {"member_num", 30},
                                                          {"version", 3},
                                                          {"delete", 0}},
                                              QJsonObject{{"uuid", "c-8"}, {"full_name", "第二家"}}})));
    const ActCompanyGetMyRsp rsp = runOnce(1, &downloads);
    QCOMPARE(rsp.status, 0);
    QCOMPARE(rsp.msg, QStringLiteral("获取公司列表成功！！！"));
    QCOMPARE(rsp.company.uuid, QStringLiteral("c-9"));
    // The logo file does not exist yet, so the response carries the built-in picture, and exactly
    // one download is queued, to a file named after the MD5 of the logo's address.
    QCOMPARE(rsp.company.logo_file, QStringLiteral(":/public/DefaultLogo.png"));
    const QString file = userHeadIcoDir() + md5Hex(logo) + ".jpg";
    QCOMPARE(downloads.lines, QStringList{"logo c-9 " + logo + " " + file});
    QCOMPARE(apiCompanyId(), QStringLiteral("c-9"));

    DBUserInfo updated;
    QVERIFY(DBManager::instance()->userDb()->getUserById(QStringLiteral("u-me"), updated));
    QCOMPARE(updated.company, QStringLiteral("九号公司"));
    QCOMPARE(updated.companyIcon, QStringLiteral(":/public/DefaultLogo.png"));

    CompanyInfo stored;
    QVERIFY((*m_store)->getCompany(stored));
    QCOMPARE(stored.uuid, QStringLiteral("c-9"));
    QCOMPARE(stored.tel, QStringLiteral("010-1"));
    QCOMPARE(stored.address, QStringLiteral("路'一"));
    QCOMPARE(stored.capital, QStringLiteral("1亿"));
    QCOMPARE(stored.member_num, 30);
    QCOMPARE(stored.version, 3);

    // With the logo downloaded, the store read gives the file and queues nothing.
    QFile f(file);
    // An empty file is enough, as the store read below only has to find it. The recorded downloads
    // are cleared afterwards, so the final check covers that read alone.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    downloads.lines.clear();
    const ActCompanyGetMyRsp local = runOnce(0, &downloads);
    QCOMPARE(local.status, 0);
    QCOMPARE(local.msg, QString());
    QCOMPARE(local.company.logo_file, file);
    QVERIFY(downloads.lines.isEmpty());
    // Still the one request of the first run: mode 0 answered from the store.
    QCOMPARE(m_env.server.requestsTo(kPath).size(), 1);
}

// Only the empty list clears the session company. A refusal gives the same status and message but
// keeps it, so the cleared column is what separates the two; a lost connection has its own status
// 1 and text.
void tst_ActCompanyGetMy::onlyTheServersNoCompanyClearsTheSessionCompany_data() {
    QTest::addColumn<HttpTestReply>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("empty list") << HttpTestReply::json(companies({})) << 999 << "获取公司列表失败！！！"
                                << true;
    QTest::newRow("no list, refused") << HttpTestReply::json(R"({"result":-10001,"msg":"过期"})") << 999
                                      << "获取公司列表失败！！！" << false;
    QTest::newRow("not json") << HttpTestReply::json("<html>") << 999 << "获取公司列表失败！！！" << false;
    HttpTestReply down;
    down.closeWithoutReply = true;
    QTest::newRow("network") << down << 1 << "哎呀，好像出错了！网络异常或者超时，请稍后重试。" << false;
}

void tst_ActCompanyGetMy::onlyTheServersNoCompanyClearsTheSessionCompany() {
    QFETCH(HttpTestReply, reply);
    QFETCH(int, status);
    QFETCH(QString, msg);
    m_env.server.script(kPath, reply);
    const ActCompanyGetMyRsp rsp = runOnce(1);
    QCOMPARE(rsp.status, status);
    QCOMPARE(rsp.msg, msg);
    QCOMPARE(rsp.company.uuid, QString());
    QFETCH(bool, cleared);
    QCOMPARE(apiCompanyId(), cleared ? QString() : QStringLiteral("c-old"));
    CompanyInfo stored;
    // None of the replies may leave a company in the store, which init made empty.
    QVERIFY(!(*m_store)->getCompany(stored));
}

void tst_ActCompanyGetMy::networkFailureInMode3ServesTheStore() {
    CompanyInfo c;
    c.uuid = QStringLiteral("c-stored");
    c.full_name = QStringLiteral("存着的");
    QVERIFY((*m_store)->saveCompany(c));
    HttpTestReply down;
    down.closeWithoutReply = true;
    m_env.server.script(kPath, down);
    const ActCompanyGetMyRsp rsp = runOnce(3);
    // The stored company turns the lost connection into a plain success with an empty message, so
    // the caller sees no sign of the failure.
    QCOMPARE(rsp.status, 0);
    QCOMPARE(rsp.msg, QString());
    QCOMPARE(rsp.company.uuid, QStringLiteral("c-stored"));
    QCOMPARE(rsp.company.logo_file, QStringLiteral(":/public/DefaultLogo.png"));
    QCOMPARE(apiCompanyId(), QStringLiteral("c-old")); // a failed exchange keeps the session's company

    // An empty store in place of the one filled above, so mode 0 finds nothing and reports the
    // read error.
    m_env.freshStore();
    const ActCompanyGetMyRsp none = runOnce(0);
    QCOMPARE(none.status, 999);
    QCOMPARE(none.msg, QStringLiteral("数据库读取失败。"));
}

// An explicit null and a missing field differ: null gives an invalid date, while a missing field
// reads as 0 and gives the valid date of the epoch. Numbers are milliseconds.
void tst_ActCompanyGetMy::dates_data() {
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("null stays unset")
        << QByteArray(R"({"uuid":"c","create_date":null})") << false << qint64(0);
    QTest::newRow("absent is the epoch") << QByteArray(R"({"uuid":"c"})") << true << qint64(0);
    QTest::newRow("a number") << QByteArray(R"({"uuid":"c","create_date":1500000000000})") << true
                              << qint64(1500000000000);
}

void tst_ActCompanyGetMy::dates() {
    QFETCH(QByteArray, element);
    QFETCH(bool, valid);
    QFETCH(qint64, ms);
    // The reply has no "result" field, and the status check below expects that to count as
    // success.
    m_env.server.script(kPath, HttpTestReply::json("{\"list\":[" + element + "]}"));
    const ActCompanyGetMyRsp rsp = runOnce(1);
    QCOMPARE(rsp.status, 0);
    QCOMPARE(rsp.company.create_date.isValid(), valid);
    // In the null row ms is only a filler, as an invalid date has no time to compare.
    if (valid)
        QCOMPARE(rsp.company.create_date.toMSecsSinceEpoch(), ms);
}

// The actions need an event loop but no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_ActCompanyGetMy)
#include "tst_ActCompanyGetMy.moc"
