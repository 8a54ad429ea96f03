// The local self-built groups file and the XML file functions under it.
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "OrgTestStore.h"
#include "org/SelfGroupFile.h"
#include "org/XmlFile.h"
#include "tests/support/TestStores.h"

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Groups and their member ids, one line per group: "name: a,b".
QStringList contentOf(SelfGroupFile& file) {
    QList<QPair<QString, QString>> groups;
    if (!file.listGroups(groups))
        return {QStringLiteral("<unreadable>")};
    QStringList out;
    for (const auto& g : groups) {
        QList<PersonInfo> persons;
        file.groupMembers(g.first, persons);
        QStringList ids;
        for (const PersonInfo& p : persons)
            ids << p.id;
        out << g.second + QStringLiteral(": ") + ids.join(QLatin1Char(','));
    }
    return out;
}

using FileOp = std::function<bool(SelfGroupFile&, const QString& g1, const QString& g2)>;

} // namespace

Q_DECLARE_METATYPE(FileOp)

class tst_SelfGroupFile : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void initTestCase();
    void newFileIsDeclarationAndEmptyRoot();
    void operations_data();
    void operations();
    void unknownGroupWritesNothing();
    void brokenFileFailsEveryCallUntouched_data();
    void brokenFileFailsEveryCallUntouched();
    void namesRoundTripEscaped();
    void failedWriteKeepsOldContent();
    void elementTextSkipsElementsWithoutText();

private:
    OrgTestStore* m_org = nullptr;
};

void tst_SelfGroupFile::initTestCase() {
    // Members are read from the organisation store the process uses.
    m_org = new OrgTestStore;
    TestStores::override<DBOrg>(m_org->get());
    OrgSyncData b;
    for (const char* id : {"u1", "u2", "u3"}) {
        PersonInfo p;
        p.id = QString::fromLatin1(id);
        b.persons << p;
    }
    QVERIFY((*m_org)->applyOrgSync(b));
}

void tst_SelfGroupFile::newFileIsDeclarationAndEmptyRoot() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.xml"));
    SelfGroupFile file(path, m_stores);
    QCOMPARE(bytesOf(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GROUPS></GROUPS>\n"));
    QList<QPair<QString, QString>> groups;
    QVERIFY(file.listGroups(groups));
    QVERIFY(groups.isEmpty());
    // An existing file is left as it is.
    QVERIFY(file.renameGroup(QStringLiteral("none"), QStringLiteral("x")) == false);
    QString id;
    QVERIFY(file.addGroup(QStringLiteral("组"), id));
    const QByteArray written = bytesOf(path);
    SelfGroupFile again(path, m_stores);
    QCOMPARE(bytesOf(path), written);
}

void tst_SelfGroupFile::operations_data() {
    QTest::addColumn<FileOp>("op");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("expected");

    // Every row starts from two groups: "甲: u1,u2" and "乙: (none)".
    QTest::newRow("add members appends in order, twice allowed")
        << FileOp([](SelfGroupFile& f, const QString& g1, const QString&) {
               return f.addMembers(g1, {"u3", "u1"});
           })
        << true << QStringList{"甲: u1,u2,u3,u1", "乙: "};
    QTest::newRow("remove members takes the first match of each id")
        << FileOp([](SelfGroupFile& f, const QString& g1, const QString&) {
               return f.addMembers(g1, {"u1"}) && f.removeMembers(g1, {"u1", "u9"});
           })
        << true << QStringList{"甲: u2,u1", "乙: "};
    QTest::newRow("set members replaces them all")
        << FileOp([](SelfGroupFile& f, const QString& g1, const QString& g2) {
               return f.setMembers(g1, {}) && f.setMembers(g2, {"u3"});
           })
        << true << QStringList{"甲: ", "乙: u3"};
    QTest::newRow("rename") << FileOp([](SelfGroupFile& f, const QString&, const QString& g2) {
        return f.renameGroup(g2, "丙");
    }) << true << QStringList{"甲: u1,u2", "丙: "};
    QTest::newRow("delete removes the group with its members")
        << FileOp([](SelfGroupFile& f, const QString& g1, const QString&) { return f.deleteGroup(g1); })
        << true << QStringList{"乙: "};
    QTest::newRow("same name twice, two ids")
        << FileOp([](SelfGroupFile& f, const QString& g1, const QString&) {
               QString id;
               return f.addGroup("甲", id) && id != g1 && id.size() == 38 && id.startsWith('{');
           })
        << true << QStringList{"甲: u1,u2", "乙: ", "甲: "};
    QTest::newRow("a member the store lacks keeps its place with an empty id")
        << FileOp([](SelfGroupFile& f, const QString&, const QString& g2) {
               return f.addMembers(g2, {"gone", "u2"});
           })
        << true << QStringList{"甲: u1,u2", "乙: ,u2"};
}

void tst_SelfGroupFile::operations() {
    QFETCH(FileOp, op);
    QFETCH(bool, result);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    SelfGroupFile file(dir.filePath(QStringLiteral("groups.xml")), m_stores);
    QString g1;
    QString g2;
    QVERIFY(file.addGroup(QStringLiteral("甲"), g1));
    QVERIFY(file.addGroup(QStringLiteral("乙"), g2));
    QVERIFY(file.addMembers(g1, {"u1", "u2"}));
    QCOMPARE(op(file, g1, g2), result);
    QCOMPARE(contentOf(file), expected);
}

void tst_SelfGroupFile::unknownGroupWritesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.xml"));
    SelfGroupFile file(path, m_stores);
    QString g1;
    QVERIFY(file.addGroup(QStringLiteral("甲"), g1));
    const QByteArray before = bytesOf(path);
    QList<PersonInfo> persons;
    QVERIFY(!file.renameGroup(QStringLiteral("{nope}"), QStringLiteral("x")));
    QVERIFY(!file.deleteGroup(QStringLiteral("{nope}")));
    QVERIFY(!file.addMembers(QStringLiteral("{nope}"), {"u1"}));
    QVERIFY(!file.setMembers(QStringLiteral("{nope}"), {"u1"}));
    QVERIFY(!file.removeMembers(QStringLiteral("{nope}"), {"u1"}));
    QVERIFY(!file.groupMembers(QStringLiteral("{nope}"), persons));
    QVERIFY(persons.isEmpty());
    QCOMPARE(bytesOf(path), before);
}

void tst_SelfGroupFile::brokenFileFailsEveryCallUntouched_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut off") << QByteArray(
        "<?xml version=\"1.0\"?>\n<GROUPS><GROUP id=\"{a}\" name=\"x\"><MEM>u1</ME");
    QTest::newRow("not xml") << QByteArray("{\"groups\": []}");
}

void tst_SelfGroupFile::brokenFileFailsEveryCallUntouched() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.xml"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    SelfGroupFile file(path, m_stores);
    QString id;
    QList<QPair<QString, QString>> groups;
    QList<PersonInfo> persons;
    QVERIFY(!file.addGroup(QStringLiteral("新"), id));
    QVERIFY(!id.isEmpty()); // handed out although nothing was written
    QVERIFY(!file.renameGroup(QStringLiteral("{a}"), QStringLiteral("y")));
    QVERIFY(!file.deleteGroup(QStringLiteral("{a}")));
    QVERIFY(!file.addMembers(QStringLiteral("{a}"), {"u2"}));
    QVERIFY(!file.removeMembers(QStringLiteral("{a}"), {"u1"}));
    QVERIFY(!file.setMembers(QStringLiteral("{a}"), {}));
    QVERIFY(!file.listGroups(groups));
    QVERIFY(!file.groupMembers(QStringLiteral("{a}"), persons));
    QCOMPARE(bytesOf(path), content);
}

void tst_SelfGroupFile::namesRoundTripEscaped() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.xml"));
    SelfGroupFile file(path, m_stores);
    const QString name = QStringLiteral("A \"quoted\" 'name' <b> & </GROUP> 组 😀");
    QString id;
    QVERIFY(file.addGroup(name, id));
    QVERIFY(file.addMembers(id, {"<u&1>"}));
    QVERIFY(!bytesOf(path).contains("</GROUP> "));
    QList<QPair<QString, QString>> groups;
    QVERIFY(file.listGroups(groups));
    QCOMPARE(groups, (QList<QPair<QString, QString>>{qMakePair(id, name)}));
    QDomDocument doc;
    QVERIFY(loadXmlDocument(path, doc));
    QCOMPARE(doc.documentElement().firstChildElement().firstChildElement().text(), QStringLiteral("<u&1>"));
}

void tst_SelfGroupFile::failedWriteKeepsOldContent() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("groups.xml"));
    SelfGroupFile file(path, m_stores);
    QString id;
    QVERIFY(file.addGroup(QStringLiteral("甲"), id));
    const QByteArray before = bytesOf(path);

    // A file-size limit makes the write fail half-way, as a full disk would; root ignores
    // permission bits, but not this.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    rlimit small = old;
    small.rlim_cur = rlim_t(before.size() + 64);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const bool renamed = file.renameGroup(id, QString(4096, QLatin1Char('x')));
    setrlimit(RLIMIT_FSIZE, &old);

    QVERIFY(!renamed);
    QCOMPARE(bytesOf(path), before);
    QCOMPARE(contentOf(file), QStringList{"甲: "});
}

void tst_SelfGroupFile::elementTextSkipsElementsWithoutText() {
    QDomDocument doc;
    QVERIFY(
        doc.setContent(QStringLiteral("<r><appVer><x/></appVer><other>o</other><appVer>1.2</appVer></r>")));
    QDomNode node = doc.documentElement().firstChild();
    QString text = QStringLiteral("unchanged");
    QVERIFY(readXmlElementText(QStringLiteral("appVer"), node, text));
    QCOMPARE(text, QStringLiteral("1.2"));
    QCOMPARE(node.toElement().text(), QStringLiteral("1.2"));

    node = doc.documentElement().firstChild();
    text = QStringLiteral("unchanged");
    QVERIFY(!readXmlElementText(QStringLiteral("buildId"), node, text));
    QVERIFY(node.isNull());
    QCOMPARE(text, QStringLiteral("unchanged"));

    node = doc.documentElement().firstChild();
    QVERIFY(!findElementByAttribute(QStringLiteral("v"), QStringLiteral("id"), node));
    QVERIFY(node.isNull());
}

QTEST_GUILESS_MAIN(tst_SelfGroupFile)
#include "tst_SelfGroupFile.moc"
