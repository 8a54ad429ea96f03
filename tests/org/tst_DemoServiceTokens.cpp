// The demo service finds the signed-in person of a token: the demo people, a person added while
// running (after tokens were already looked up), and no one for an unknown or empty token.
#include <QTest>

#include "tests/support/localservice/LocalDemoService.h"

class tst_DemoServiceTokens : public QObject {
    Q_OBJECT
private slots:
    void tokensFindTheirPerson();
};

void tst_DemoServiceTokens::tokensFindTheirPerson() {
    LocalDemoService service;
    const QList<DemoPerson> people = service.people();
    QVERIFY(people.size() >= 2);
    for (const DemoPerson& p : people) {
        const DemoPerson* found = service.personOfToken(service.tokenFor(p));
        QVERIFY(found);
        QCOMPARE(found->uuid, p.uuid);
    }
    QVERIFY(!service.personOfToken(QString()));
    QVERIFY(!service.personOfToken(QStringLiteral("0123456789abcdef0123456789abcdef")));

    DemoPerson added;
    added.uuid = QStringLiteral("u-late");
    added.loginName = QStringLiteral("late");
    added.password = QStringLiteral("Demo@2026");
    const QString token = service.tokenFor(added);
    QVERIFY(!service.personOfToken(token));
    service.addPerson(added);
    const DemoPerson* found = service.personOfToken(token);
    QVERIFY(found);
    QCOMPARE(found->uuid, added.uuid);
    // The earlier people still sign in.
    QCOMPARE(service.personOfToken(service.tokenFor(people.first()))->uuid, people.first().uuid);
}

QTEST_GUILESS_MAIN(tst_DemoServiceTokens)
#include "tst_DemoServiceTokens.moc"
