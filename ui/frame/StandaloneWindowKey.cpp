/*
 * Compares and hashes kind and id together, so equal keys hash alike and one id under two kinds
 * makes two keys.
 */
#include "ui/frame/StandaloneWindowKey.h"

#include <QHash>

StandaloneWindowKey::StandaloneWindowKey(StandaloneWindowKind kind, const QString& id)
    : m_kind(kind), m_id(id) {}

bool StandaloneWindowKey::operator==(const StandaloneWindowKey& other) const {
    return m_kind == other.m_kind && m_id == other.m_id;
}

uint qHash(const StandaloneWindowKey& key, uint seed) {
    return qHash(key.id(), seed) ^ ::qHash(int(key.kind()), seed);
}
