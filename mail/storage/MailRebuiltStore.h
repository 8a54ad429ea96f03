#pragma once
// Base of the mail stores, whose every row can be fetched from the server again: a fresh file
// gets the store's tables and starting rows, and a file of another schema version is rebuilt
// empty (every table dropped and made again) in the one upgrade step.

#include "storage/SqliteHelperV2.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class MailRebuiltStore : public SqliteHelperV2 {
    Q_OBJECT
public:
    ~MailRebuiltStore() override;

    void createTables(QSqlDatabase& db) final;
    void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) final;

protected:
    // `seedSqls` are the rows a fresh or rebuilt file starts with.
    MailRebuiltStore(const QString& prefix, const QString& dbPath, const QString& password, int version,
                     const QStringList& createSqls, const QStringList& dropSqls,
                     const QStringList& seedSqls = {});

private:
    QStringList m_createSqls;
    QStringList m_dropSqls;
};
