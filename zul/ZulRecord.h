#pragma once
// A decoded protocol message as plain data, for code outside the engine: the schema type name
// and its fields by schema name. Only fields present in the message are in `fields`.
// Value types: uint32 -> uint, int32 and enumerations -> int, uint64 -> qulonglong,
// int64 -> qlonglong, bool -> bool, string -> QString, bytes -> QByteArray,
// sub-message -> QVariantMap, repeated -> QVariantList of those.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

struct ZulRecord {
    QString type; // e.g. "GroupDetailGetResp" (without the package)
    QVariantMap fields;

    ZulRecord() = default;
    ZulRecord(const QString& t, const QVariantMap& f = {}) : type(t), fields(f) {}

    bool isValid() const { return !type.isEmpty(); }
    bool has(const QString& name) const { return fields.contains(name); }
    QVariant value(const QString& name, const QVariant& defaultValue = QVariant()) const {
        return fields.value(name, defaultValue);
    }
};
Q_DECLARE_METATYPE(ZulRecord)
