// Feeds arbitrary text and lifecycles to the repeat-rule reader. Whatever it reads must build
// into a text that reads back as the same rule, and describing never fails on a rule it read.
// Raw bytes seldom form a rule, so the bytes also pick fields from the pieces the forms use.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "task/dialogs/CycleRule.h"

namespace {
const char* const kPieces[] = {"0",  "*", "?",       "2-6",   "1",   "7",   "9",  "12", "29",
                               "31", "2", "3",       "2,4,6", "7,1", "59",  "23", "24", "60",
                               "x",  "",  "MON-FRI", "3,9",   "-1",  "015", "2,", ",5"};

bool same(const CycleRule& a, const CycleRule& b) {
    return a.daily == b.daily && a.workday == b.workday && a.weekly == b.weekly && a.monthly == b.monthly &&
           a.yearly == b.yearly && a.weekDays == b.weekDays && a.startDay == b.startDay &&
           a.startMonth == b.startMonth && a.endDay == b.endDay && a.endMonth == b.endMonth &&
           a.startClock == b.startClock && a.endClock == b.endClock;
}

void check(const QString& text, qint64 life) {
    CycleRule read;
    if (!parseCronExpression(text, read, life))
        return;
    QString words;
    describeCycleRule(read, words);
    if (words.isEmpty())
        abort();
    QString built;
    if (!buildCronExpression(read, built))
        abort();
    CycleRule again;
    if (!parseCronExpression(built, again, life))
        abort();
    QString rebuilt;
    if (!buildCronExpression(again, rebuilt) || rebuilt != built)
        abort();
    // The builder writes second 0; a rule read with other seconds reads back shifted by them.
    if (read.startClock.second() == 0 && !same(read, again))
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qint64 life = 0;
    const size_t head = size < sizeof(life) ? size : sizeof(life);
    std::memcpy(&life, data, head);
    check(QString::fromUtf8(reinterpret_cast<const char*>(data + head), int(size - head)), life);

    QStringList fields;
    const int count = 5 + (size ? data[0] % 4 : 0);
    for (int i = 0; i < count; ++i) {
        const uint8_t b = head + i < size ? data[head + i] : uint8_t(i);
        fields << QString::fromLatin1(kPieces[b % (sizeof(kPieces) / sizeof(kPieces[0]))]);
    }
    check(fields.join(QLatin1Char(' ')), life % (400 * 86400000LL));
    return 0;
}
