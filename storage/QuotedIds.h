#pragma once
// The id list of a store's log line: 'a','b',… built in one buffer, since a sync batch logs a
// thousand ids.

#include <QString>
#include <QStringList>

inline QString quotedIds(const QStringList& ids) {
    int length = 0;
    for (const QString& id : ids)
        length += id.size() + 3;
    QString out;
    out.reserve(length);
    for (const QString& id : ids) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += QLatin1Char('\'');
        out += id;
        out += QLatin1Char('\'');
    }
    return out;
}
