#include "api/JsonValues.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace JsonValue {

namespace {
// Saturating truncation: a NaN never reaches here (JSON has none), huge values clamp.
qint64 truncate64(double d)
{
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(d));
}
} // namespace

QString text(const QJsonValue& v) { return v.isString() ? v.toString() : QString(); }

int wholeNumber(const QJsonValue& v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || d < double(std::numeric_limits<int>::min())
        || d > double(std::numeric_limits<int>::max()))
        return 0;
    return int(d);
}

bool flag(const QJsonValue& v) { return wholeNumber(v) != 0; }

qint64 longNumber(const QJsonValue& v) { return v.isDouble() ? truncate64(v.toDouble()) : 0; }

int truncatedNumber(const QJsonValue& v)
{
    if (!v.isDouble())
        return 0;
    const qint64 n = truncate64(v.toDouble());
    if (n > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(n);
}

int counterText(const QJsonValue& v)
{
    bool ok = false;
    const int n = text(v).toInt(&ok, 10);
    return ok ? n : 0;
}

qint64 longFromText(const QJsonValue& v)
{
    bool ok = false;
    const qint64 n = text(v).toLongLong(&ok, 10);
    return ok ? n : 0;
}

bool boolean(const QJsonValue& v) { return v.isBool() && v.toBool(); }

QDateTime instant(const QJsonValue& v)
{
    return QDateTime::fromMSecsSinceEpoch(longNumber(v), Qt::UTC).toLocalTime();
}

void date(const QJsonValue& v, QDateTime& field)
{
    if (!v.isNull())
        field = instant(v);
}

void endDate(const QJsonValue& v, QDateTime& field)
{
    const qint64 ms = longNumber(v);
    if (!v.isNull() && ms != 0)
        field = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
}

QJsonObject replyObject(const QByteArray& bytes)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return QJsonObject();
    return doc.object();
}

} // namespace JsonValue
