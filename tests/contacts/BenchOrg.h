#pragma once
// What the benchmarks over a large organisation share: a percentile of timings, and the
// generated organisation: `people` users named from a dozen surnames and fifteen given names (so
// that many names and initials repeat), each with a mail address and one of `departments`
// departments (20 below the company, the others below those), and the signed-in "me" in d0.

#include <QStringList>
#include <QVector>

#include <algorithm>

#include "tests/org/OrgTestData.h"

inline double percentile(QVector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(qMin(v.size() - 1, int(q * (v.size() - 1) + 0.5)));
}

inline OrgSyncData generatedOrg(int people, int departments) {
    using namespace OrgTestData;
    static const QStringList surnames = {"张", "王", "李", "赵", "刘", "陈",
                                         "杨", "黄", "周", "吴", "徐", "孙"};
    static const QStringList given = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊",
                                      "军", "洋", "勇", "艳", "杰", "涛", "明"};
    QList<DeptInfo> depts;
    for (int d = 0; d < departments; ++d)
        depts << dept(QStringLiteral("d%1").arg(d),
                      d < 20 ? QStringLiteral("c1") : QStringLiteral("d%1").arg(d % 20),
                      QStringLiteral("部门%1").arg(d));
    QList<PersonInfo> persons;
    QList<DeptMemInfo> mems;
    for (int i = 0; i < people; ++i) {
        const QString id = QStringLiteral("u%1").arg(i, 5, 10, QLatin1Char('0'));
        PersonInfo p =
            person(id, surnames.at(i % surnames.size()) + given.at((i / surnames.size()) % given.size()) +
                           (i % 3 ? given.at(i % given.size()) : QString()));
        p.email = QStringLiteral("user%1@demo.local").arg(i, 5, 10, QLatin1Char('0'));
        persons << p;
        mems << mem(id, QStringLiteral("d%1").arg(i % departments));
    }
    persons << person(QStringLiteral("me"), QStringLiteral("我"));
    mems << mem(QStringLiteral("me"), QStringLiteral("d0"));
    return batch(depts, persons, mems);
}
