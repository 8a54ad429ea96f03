// The member sort key and the order it gives a member map.
#include <QTest>

#include "im/chatwin/MsgChatRecords.h"

namespace {
MsgGroupMemberInfo recordMember(const QString& id, int role, int online, const QString& pinyin) {
    MsgGroupMemberInfo m;
    m.userId = id;
    m.role = role;
    m.onlineState = online;
    m.pinyin = pinyin;
    return m;
}
} // namespace

// Pins memberSortKey as text: one digit for the role, one for presence (0 online, 1 offline), then
// the pinyin. The first two tests check the key and the order it gives; the last checks that
// members sharing a key are not lost.
class tst_ConversationRecords : public QObject {
    Q_OBJECT
private slots:
    void sortKeys_data();
    void sortKeys();
    void mapOrdersRolesThenPresenceThenPinyin();
    void equalKeysAreAllKept();
};

void tst_ConversationRecords::sortKeys_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("online");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("key");
    QTest::newRow("online creator") << 0 << 1 << "zhang"
                                    << "00zhang";
    QTest::newRow("offline manager") << 1 << 0 << "li"
                                     << "11li";
    QTest::newRow("busy member counts as online") << 2 << 3 << "wang"
                                                  << "20wang";
    QTest::newRow("stealth member counts as online") << 2 << 2 << "a"
                                                     << "20a";
    // Roles outside 0 to 2 share the digit 3, so 7 and -1 both land behind ordinary members. An
    // empty pinyin leaves just the two digits, as in "31".
    QTest::newRow("unknown role sorts last") << 7 << 1 << "a"
                                             << "30a";
    QTest::newRow("negative role") << -1 << 0 << ""
                                   << "31";
}

void tst_ConversationRecords::sortKeys() {
    QFETCH(int, role);
    QFETCH(int, online);
    QFETCH(QString, pinyin);
    // The id "x" appears in no expected key: it plays no part in sorting.
    QTEST(memberSortKey(recordMember("x", role, online, pinyin)), "key");
}

void tst_ConversationRecords::mapOrdersRolesThenPresenceThenPinyin() {
    MsgMemberMap map;
    // The keys are, in this order, "30a", "10b", "01z", "21a", "20z" and "20a". Role outweighs
    // presence, so the offline creator still comes first, and presence outweighs pinyin, so "20z"
    // precedes "21a".
    const QList<MsgGroupMemberInfo> members{
        recordMember("odd", 5, 1, "a"),        recordMember("mgrOn", 1, 1, "b"),
        recordMember("creatorOff", 0, 0, "z"), recordMember("memOff", 2, 0, "a"),
        recordMember("memOnZ", 2, 1, "z"),     recordMember("memOnA", 2, 1, "a")};
    for (const MsgGroupMemberInfo& m : members)
        map.insert(memberSortKey(m), m);
    QStringList order;
    for (const MsgGroupMemberInfo& m : map)
        order << m.userId;
    QCOMPARE(order, (QStringList{"creatorOff", "mgrOn", "memOnA", "memOnZ", "memOff", "odd"}));
}

void tst_ConversationRecords::equalKeysAreAllKept() {
    MsgMemberMap map;
    map.insert(memberSortKey(recordMember("a", 2, 1, "li")), recordMember("a", 2, 1, "li"));
    // Both members have the key "20li". A map that replaced the value on an equal key would drop
    // the first one.
    map.insert(memberSortKey(recordMember("b", 2, 1, "li")), recordMember("b", 2, 1, "li"));
    QCOMPARE(map.size(), 2);
    QStringList ids;
    for (const MsgGroupMemberInfo& m : map)
        ids << m.userId;
    // Sorted because the test does not fix an order among equal keys.
    ids.sort();
    QCOMPARE(ids, (QStringList{"a", "b"}));
}

QTEST_GUILESS_MAIN(tst_ConversationRecords)
#include "tst_ConversationRecords.moc"
