// By hand: build/tests/bench_selectors [people] [departments]
// The employee selector's search field (people, groups, the user's departments and custom lists)
// on the generated organisation (10 000 people in 500 departments by default, 300 chat groups,
// 200 custom lists of which 100 are the user's), offscreen: typed letter by letter from an empty
// field, each keystroke timed until its popup is filled and shown, beside a plain loop that
// matches the same text over the same fields and items, the two sides interleaved keystroke by
// keystroke, taking turns at going first (QV_BENCH_ROUNDS rounds, default 21; QV_BENCH_WORDS the
// words typed, comma-separated, default "zhangwei,zw,张,bm"). Per key: both sides' 50th and 95th
// percentiles, the ratio of the 95th percentiles, and the median of the per-keystroke ratios.
#include <QApplication>
#include <QElapsedTimer>
#include <QSet>

#include <cstdio>

#include "contacts/Im_DirItem.h"
#include "contacts/Im_GroupItem.h"
#include "contacts/Im_UserItemData.h"
#include "org/DBOrg.h"
#include "task/selectors/ES_EmployeeSelect.h"
#include "task/selectors/SearchWidget.h"
#include "task/selectors/UserSearchEdit.h"
#include "task/selectors/UserSearchList.h"
#include "tests/contacts/BenchOrg.h"
#include "tests/contacts/HubFixture.h"
#include "tests/support/ModalBoxAnswerer.h"
#include "tests/support/TestStores.h"

namespace {

template <class Item> bool matches(const Item* item, const QString& typed, const QString& lower) {
    return item->name().contains(typed) || item->namePinyin().contains(lower) ||
           item->nameInitials().contains(lower);
}

// The plain side: what the field must find, with the user's departments and lists at hand.
int plainMatches(const Im_UserListManager* hub, const QSet<const Im_Item*>& mine,
                 const QList<MyGroupInfo>& lists, const QString& typed) {
    const QString lower = typed.toLower();
    int n = 0;
    for (const Im_UserItemData* u : hub->allUserItems())
        n += matches(u, typed, lower);
    for (const Im_GroupItem* g : hub->allGroupItems())
        n += g->groupType() == 1 && matches(g, typed, lower);
    n += mine.contains(hub->companyRootItem()) && matches(hub->companyRootItem(), typed, lower);
    for (const Im_DirItem* d : hub->allDeptItems())
        n += mine.contains(d) && matches(d, typed, lower);
    for (const MyGroupInfo& l : lists)
        n += l.name.contains(typed);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int people = argc > 1 ? atoi(argv[1]) : 10000;
    const int departments = argc > 2 ? atoi(argv[2]) : 500;
    const int rounds =
        qEnvironmentVariableIsSet("QV_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("QV_BENCH_ROUNDS") : 21;

    // The source the selector is handed, as the program's sign-in holds it.
    TestStores stores;
    HubFixture f;
    TestStores::override<DBOrg>(f.store.get());
    f.answerOrgAtOnce = true;
    QList<MyGroupInfo> lists, own;
    for (int i = 0; i < 200; ++i) {
        MyGroupInfo l;
        l.id = QStringLiteral("L%1").arg(i);
        l.name = QStringLiteral("名单%1张").arg(i);
        l.compId = i < 150 ? QStringLiteral("c1") : QStringLiteral("c9");
        l.createId = i < 100 ? QStringLiteral("me") : QStringLiteral("u00001");
        l.version = 1;
        lists << l;
        if (i < 100)
            own << l;
    }
    if (!f.write(generatedOrg(people, departments)) || !f.store->saveMyGroups(lists)) {
        std::fprintf(stderr, "bench: the store refused the organisation\n");
        return 1;
    }
    Im_UserListManager* hub = f.make();
    hub->loadInitialData();
    QList<HubGroupEntry> groups;
    for (int i = 0; i < 300; ++i)
        groups << HubGroupEntry{QStringLiteral("g%1").arg(i),
                                QStringLiteral("%1群%2").arg(i % 2 ? "项目" : "张家", QString::number(i))};
    f.answerAllFirstLoad(groups);
    if (!hub->isInitFinished()) {
        std::fprintf(stderr, "bench: the hub did not load\n");
        return 1;
    }
    QSet<const Im_Item*> mine;
    for (const Im_Item* p = hub->findUserItem(QStringLiteral("me"))->parentItem(0); p; p = p->parentItem(0))
        mine.insert(p);
    std::printf("organisation: %d people, %d departments, %d groups, %d custom lists (%d the user's)\n",
                int(hub->allUserItems().size()), departments, int(hub->allGroupItems().size()),
                int(lists.size()), int(own.size()));

    // The custom-list sync of the selector finds no server here; its box must not wait for a click.
    ModalBoxAnswerer boxes;
    ES_EmployeeSelect selector(2, stores);
    selector.show();
    UserSearchEdit* edit = selector.searchField()->searchEdit();
    const QStringList words = qEnvironmentVariableIsSet("QV_BENCH_WORDS")
                                  ? qEnvironmentVariable("QV_BENCH_WORDS").split(QLatin1Char(','))
                                  : QStringList{"zhangwei", "zw", "张", "bm"};
    QMap<QString, QVector<double>> typed, plain;
    QMap<QString, int> found;
    QStringList keys;
    QMap<QString, QVector<double>> pairRatios;
    for (int r = 0; r < rounds; ++r) {
        // The side that runs second finds the people's texts in the cache the first one filled:
        // the two take turns at going first.
        const bool plainFirst = r % 2 == 1;
        for (const QString& word : words) {
            edit->clear();
            for (int i = 0; i < word.size(); ++i) {
                const QString key = word.left(i + 1);
                if (!keys.contains(key))
                    keys << key;
                QElapsedTimer t;
                int n = 0;
                double plainMs = 0;
                const auto runPlain = [&] {
                    t.start();
                    n = plainMatches(hub, mine, own, key);
                    plainMs = t.nsecsElapsed() / 1e6;
                };
                if (plainFirst)
                    runPlain();
                t.start();
                edit->insert(QString(word.at(i)));
                const double typedMs = t.nsecsElapsed() / 1e6;
                found[key] = edit->resultList()->isVisible() ? edit->resultList()->count() : 0;
                if (!plainFirst)
                    runPlain();
                typed[key] << typedMs;
                plain[key] << plainMs;
                pairRatios[key] << (plainMs > 0 ? typedMs / plainMs : 0);
                if (n != found[key])
                    std::fprintf(stderr, "bench: %s: %d in the popup, %d by the plain loop\n",
                                 qPrintable(key), found[key], n);
            }
        }
    }
    edit->clear();
    std::printf("%-10s %8s %9s %9s %11s %11s %7s %8s\n", "typed", "matches", "p50 ms", "p95 ms", "plain p50",
                "plain p95", "p95 ×", "pairs ×");
    double worst = 0, worstRatio = 0, worstPairs = 0;
    for (const QString& key : qAsConst(keys)) {
        const double p95 = percentile(typed[key], 0.95), plain95 = percentile(plain[key], 0.95);
        const double ratio = plain95 > 0 ? p95 / plain95 : 0;
        const double pairs = percentile(pairRatios[key], 0.5);
        worst = qMax(worst, p95);
        worstRatio = qMax(worstRatio, ratio);
        worstPairs = qMax(worstPairs, pairs);
        std::printf("%-10s %8d %9.2f %9.2f %11.2f %11.2f %7.2f %8.2f\n", qPrintable(key), found[key],
                    percentile(typed[key], 0.5), p95, percentile(plain[key], 0.5), plain95, ratio, pairs);
    }
    std::printf("slowest keystroke p95 %.2f ms (target 16 ms), highest p95 ratio %.2f× (target 2×), highest "
                "median of "
                "per-pair ratios %.2f×, %d rounds\n",
                worst, worstRatio, worstPairs, rounds);
    TestStores::override<DBOrg>(nullptr);
    return 0;
}
