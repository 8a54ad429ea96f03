#include "mail/storage/MailRebuiltStore.h"

#include <QSqlQuery>

namespace {

// Runs schema statements in order on the connection of the base's create or upgrade step (whose
// results the base checks as a whole).
void runSchemaStatements(QSqlDatabase& db, const QStringList& statements) {
    QSqlQuery q(db);
    for (const QString& sql : statements)
        q.exec(sql);
}

} // namespace

MailRebuiltStore::MailRebuiltStore(const QString& prefix, const QString& dbPath, const QString& password,
                                   int version, const QStringList& createSqls, const QStringList& dropSqls,
                                   const QStringList& seedSqls)
    : SqliteHelperV2(prefix, dbPath, password, version, nullptr), m_createSqls(createSqls + seedSqls),
      m_dropSqls(dropSqls) {}

MailRebuiltStore::~MailRebuiltStore() = default;

void MailRebuiltStore::createTables(QSqlDatabase& db) { runSchemaStatements(db, m_createSqls); }

void MailRebuiltStore::upgradeTables(QSqlDatabase& db, int, int) {
    // The starting rows go with the tables: a version row kept over emptied tables would never
    // ask for the dropped rows again.
    runSchemaStatements(db, m_dropSqls);
    createTables(db);
}
