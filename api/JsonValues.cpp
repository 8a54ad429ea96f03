/*
 * Converts loosely typed JSON values to fixed C++ types and opens reply bytes as one object. The
 * conversions build on a few strict ones: flag on wholeNumber, the counters on text, and the dates
 * on possibleInstant, so a change there reaches the parsers of every record. replyObject first
 * runs repeatsAKey over the raw bytes and only then lets Qt parse them.
 */
#include "api/JsonValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>
#include <limits>
#include <vector>

namespace JsonValue {

namespace {
// Saturating truncation: a NaN never reaches here (JSON has none), huge values clamp.
qint64 truncate64(double d) {
    // As a double this constant is 2^63, the first value too large for qint64. Hence >=: casting
    // it would be undefined behaviour.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(d));
}
} // namespace

QString text(const QJsonValue& v) { return v.isString() ? v.toString() : QString(); }

int wholeNumber(const QJsonValue& v) {
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // Both int limits are exact as doubles. 3.0 gives 3, while 3.5 and 3000000000 give 0 rather
    // than a rounded or clamped number.
    if (!std::isfinite(d) || std::trunc(d) != d || d < double(std::numeric_limits<int>::min()) ||
        d > double(std::numeric_limits<int>::max()))
        return 0;
    return int(d);
}

bool flag(const QJsonValue& v) { return wholeNumber(v) != 0; }

qint64 longNumber(const QJsonValue& v) { return v.isDouble() ? truncate64(v.toDouble()) : 0; }

int truncatedNumber(const QJsonValue& v) {
    if (!v.isDouble())
        return 0;
    // Clamped twice: 1e300 first becomes the largest qint64, then the largest int.
    const qint64 n = truncate64(v.toDouble());
    if (n > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(n);
}

int counterText(const QJsonValue& v) {
    bool ok = false;
    // toInt must accept the whole text: "12" gives 12, while "12.5", "3000000000" and "" fail and
    // give 0.
    const int n = text(v).toInt(&ok, 10);
    return ok ? n : 0;
}

qint64 longFromText(const QJsonValue& v) {
    bool ok = false;
    const qint64 n = text(v).toLongLong(&ok, 10);
    return ok ? n : 0;
}

// The counterpart of flag: here the number 1 reads false.
bool boolean(const QJsonValue& v) { return v.isBool() && v.toBool(); }

std::optional<QDateTime> possibleInstant(const QJsonValue& v) {
    // From the first day of year 1 to the last of 9999 (UTC): a number outside them is no date a
    // server meant (1e300 showed as "NaN-NaN-NaN" and sorted above every mail).
    constexpr double kEarliestMs = -62135596800000.0;
    constexpr double kLatestMs = 253402300799999.0;
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Both limits are valid dates themselves. The value is checked before it is truncated to whole
    // milliseconds.
    if (!std::isfinite(d) || d < kEarliestMs || d > kLatestMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(truncate64(d), Qt::UTC).toLocalTime();
}

QDateTime instant(const QJsonValue& v) {
    return possibleInstant(v).value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).toLocalTime());
}

void date(const QJsonValue& v, QDateTime& field) {
    // A missing key is undefined, not null, so it passes this test and sets 1970.
    if (!v.isNull())
        field = instant(v);
}

void endDate(const QJsonValue& v, QDateTime& field) {
    // Zero is tested after truncation, so 0.5 counts as no date too.
    if (const std::optional<QDateTime> t = possibleInstant(v); t && t->toMSecsSinceEpoch() != 0)
        field = *t;
}

// Scans the bytes once with a stack of open containers, each object holding its own key set.
// {"a":1,"b":{"a":2}} is fine, as the two "a" lie in different sets; {"a":1,"a":2} returns true at
// the second "a".
bool repeatsAKey(const QByteArray& json) {
    struct Level {
        bool object;
        // True after an opening brace and after a comma in the object, false once the key is read:
        // this tells keys from string values.
        bool expectKey;
        QSet<QString> keys;
    };
    std::vector<Level> stack;
    const char* p = json.constData();
    const char* const end = p + json.size();
    while (p < end) {
        const char c = *p++;
        if (c == '"') {
            const char* const start = p;
            bool escaped = false;
            while (p < end && *p != '"') {
                // The byte after a backslash is skipped, so an escaped quote does not end the
                // string. A backslash at the very end carries p past end, hence the >= below.
                if (*p == '\\') {
                    escaped = true;
                    ++p;
                }
                ++p;
            }
            if (p >= end)
                return false; // an open string: the parser refuses the text anyway
            const QByteArray raw(start, int(p - start));
            ++p;
            if (stack.empty() || !stack.back().object || !stack.back().expectKey)
                continue;
            QString key;
            if (escaped) {
                // The reader's own unescaping, on an array that cannot repeat a key.
                const QJsonArray one = QJsonDocument::fromJson("[\"" + raw + "\"]").array();
                // An invalid escape makes the small array unreadable; the raw bytes are then
                // compared instead.
                key = one.isEmpty() ? QString::fromUtf8(raw) : one.first().toString();
            } else {
                key = QString::fromUtf8(raw);
            }
            Level& level = stack.back();
            if (level.keys.contains(key))
                return true;
            level.keys.insert(key);
            level.expectKey = false;
        } else if (c == '{' || c == '[') {
            // Deeper than the reader accepts: it refuses the text, nothing to check.
            if (stack.size() >= 1024)
                return false;
            stack.push_back(Level{c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            if (stack.empty())
                return false;
            // Bracket kinds are not matched here; a text such as {] is left for the parser to
            // refuse.
            stack.pop_back();
        } else if (c == ',' && !stack.empty() && stack.back().object) {
            stack.back().expectKey = true;
        }
    }
    return false;
}

QJsonObject replyObject(const QByteArray& bytes) {
    // Must come before parsing: the parsed object holds one value for each key, so a repetition
    // could no longer be seen. A refused reply looks like {} to the caller.
    if (repeatsAKey(bytes))
        return QJsonObject();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return QJsonObject();
    return doc.object();
}

} // namespace JsonValue
