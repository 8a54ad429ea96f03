#pragma once
// Number reads of the diagram formats. QJsonValue::toInt would also do, but these say exactly
// which values count, and the date read must not overflow on huge numbers.
#include <QtGlobal>

class QJsonObject;
class QJsonValue;

namespace QuorJson {
// A JSON number that is a whole number within the 32-bit range; anything else gives fallback.
int wholeInt(const QJsonValue& value, int fallback = 0);
// A JSON number cut toward zero to 64 bits; a non-number, or one beyond 64 bits, gives 0.
qint64 truncatedInt64(const QJsonValue& value);
// Nesting depth of an object: 1 for {}, 2 for {"a": []} and so on.
int nestingDepth(const QJsonObject& object);
} // namespace QuorJson
