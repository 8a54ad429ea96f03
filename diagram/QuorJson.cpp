#include "diagram/QuorJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVector>

#include <cmath>
#include <limits>

namespace QuorJson {

int wholeInt(const QJsonValue& value, int fallback) {
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())))
        return fallback;
    if (std::trunc(d) != d)
        return fallback;
    return int(d);
}

qint64 truncatedInt64(const QJsonValue& value) {
    if (!value.isDouble())
        return 0;
    const double d = std::trunc(value.toDouble());
    // 2^63 itself is out of range; every double below it converts exactly.
    const double limit = 9223372036854775808.0;
    if (!(d > -limit && d < limit))
        return 0;
    return qint64(d);
}

int nestingDepth(const QJsonObject& object) {
    // Explicit stack: the objects measured here are small, but the reader of a file is not the
    // place to trust that.
    int deepest = 0;
    QVector<QPair<QJsonValue, int>> stack;
    stack.append({QJsonValue(object), 1});
    while (!stack.isEmpty()) {
        const auto top = stack.takeLast();
        deepest = qMax(deepest, top.second);
        if (top.first.isObject()) {
            const QJsonObject o = top.first.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                if (it.value().isObject() || it.value().isArray())
                    stack.append({it.value(), top.second + 1});
        } else if (top.first.isArray()) {
            for (const QJsonValue& v : top.first.toArray())
                if (v.isObject() || v.isArray())
                    stack.append({v, top.second + 1});
        }
    }
    return deepest;
}

} // namespace QuorJson
