#pragma once
// The server's per-conversation settings of the signed-in user ("en_setting.db"), above all the
// no-disturb flag, and the settings version of the last download. One store per process; any
// thread. Written only by the settings download.

#include "storage/SqliteHelperV2.h"

#include "app/SessionValues.h"

#include <QList>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

class DbMsgSetting : public SqliteHelperV2 {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 2;

    DbMsgSetting(const QString& prefix, const QString& dbPath, const QString& password, int version);
    ~DbMsgSetting() override;

    // The store of the file at `dbPath`, under `password`; the signed-in session opens its user's.
    DbMsgSetting(const QString& dbPath, const QString& password);

    void createTables(QSqlDatabase& db) override;
    // Any other version: both tables start empty.
    void upgradeTables(QSqlDatabase& db, int oldVersion, int newVersion) override;

    // -1 before the first successful update, or when the store does not open.
    int getSettingVersion();
    bool getSetting(const QString& contactId, int contactType, SettingContactInfo& setting);
    bool getSettings(QList<SettingContactInfo>& settings);
    // Replaces the rows of the given settings; the stored version becomes the highest of this
    // list (at least 0). Entries with an empty contact id are passed over.
    bool update(const QList<SettingContactInfo>& settings);

    QStringList createTableSqls() const;
    QStringList dropTableSqls() const;

private:
    static SettingContactInfo settingFromQuery(const QSqlQuery& q);

    QReadWriteLock m_lock;
    QString m_versionTable;
    QString m_settingTable;
};
