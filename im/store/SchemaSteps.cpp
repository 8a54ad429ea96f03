/*
 * Checks sqlite_master before each schema statement and runs only those that still have something
 * to create or drop.
 */
#include "im/store/SchemaSteps.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// The object a statement makes or removes; true when it makes one.
bool schemaTarget(const QString& sql, QString& name) {
    // The name must be the third word: "CREATE TABLE T(A INTEGER)" gives T.
    const QStringList words = sql.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 3)
        return false;
    name = words.at(2).section(QLatin1Char('('), 0, 0);
    return words.at(0).compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0;
}
} // namespace

void SchemaSteps::runSkippingExisting(QSqlDatabase& db, const QStringList& statements) {
    for (const QString& sql : statements) {
        QString name;
        const bool creates = schemaTarget(sql, name);
        bool exists = false;
        {
            QSqlQuery probe(db);
            probe.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name=?"));
            probe.addBindValue(name);
            exists = probe.exec() && probe.next();
        }
        // Skips a create whose object exists and a drop whose object is missing. The probe is
        // closed by now, as an open read could block a drop.
        if (exists == creates)
            continue;
        QSqlQuery q(db);
        q.exec(sql);
    }
}
