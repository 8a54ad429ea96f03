#pragma once
// Value conversions of the reply parsers. Servers send loosely typed JSON; each reading gives a
// fixed default for a value of the wrong type instead of guessing.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace JsonValue {

// The member `key` of an object; undefined when it has none.
inline QJsonValue at(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)); }

// A JSON string, else "".
QString text(const QJsonValue& v);
// An integral JSON number inside the int range, else 0.
int wholeNumber(const QJsonValue& v);
// Only a non-zero integral number counts: the literal true reads false.
bool flag(const QJsonValue& v);
// A JSON number truncated toward zero (saturated to the 64-bit range), else 0.
qint64 longNumber(const QJsonValue& v);
// A JSON number truncated toward zero to int (saturated), else 0.
int truncatedNumber(const QJsonValue& v);
// A JSON string holding a decimal int, else 0.
int counterText(const QJsonValue& v);
// A JSON string holding a decimal 64-bit integer, else 0.
qint64 longFromText(const QJsonValue& v);
// Only the literals true and false.
bool boolean(const QJsonValue& v);
// Milliseconds since 1970 UTC as local time, for a number of a possible date (years 1 to 9999);
// nothing for anything else. The one reading of the dates of every reply.
std::optional<QDateTime> possibleInstant(const QJsonValue& v);
// possibleInstant, or 0 for anything else: an impossible date reads as a missing one.
QDateTime instant(const QJsonValue& v);
// Like instant, but JSON null leaves the field unchanged.
void date(const QJsonValue& v, QDateTime& field);
// Only a possible date other than 0 is set: anything else leaves the field unchanged.
void endDate(const QJsonValue& v, QDateTime& field);

// The top-level object of reply bytes; empty for anything that is not one JSON object, and for
// a reply in which some object names a key twice (the toolkit's reader leaks the first value of
// such a key when it is an array or an object, and a reply comes from outside).
QJsonObject replyObject(const QByteArray& bytes);
// True when some object of the JSON text names a key twice (compared after unescaping).
bool repeatsAKey(const QByteArray& json);

} // namespace JsonValue
