#include "storage/DBManager.h"

#include <QThreadPool>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "storage/DBUsers.h"
#include "storage/SqliteHelperV2.h"
#include "storage/UserStoreSource.h"

#include <QAtomicPointer>
#include <QCryptographicHash>

namespace {

QAtomicPointer<DBManager> g_dBManager;

// Which characters of the digest make the password; fixed for every build that must open the
// same files.
constexpr int kPasswordPositions[] = {3, 29, 11, 0, 22, 17};

} // namespace

DBManager::DBManager(StoreDamageNotice* damage) : m_damage(damage) {
    g_dBManager.testAndSetOrdered(nullptr, this);
}

DBManager::~DBManager() { g_dBManager.testAndSetOrdered(this, nullptr); }

DBManager* DBManager::instance() { return g_dBManager.loadAcquire(); }

QString DBManager::userDbPath() {
    const QString dir = usersDir();
    return dir.isEmpty() ? QString() : dir + QLatin1String(DBFile::Users);
}

QString DBManager::perUserDbPath(const char* fileName) {
    const QString dir = userDbDir();
    return dir.isEmpty() ? QString() : dir + QLatin1String(fileName);
}

DBUsers* DBManager::userDb() { return DBUsers::instance(userDbPath(), userDbPassword()); }

QString DBManager::perUserDbPathFor(const QString& userId, const char* fileName) {
    const QString dir = userDbDirFor(userId);
    return dir.isEmpty() ? QString() : dir + QLatin1String(fileName);
}

UserStoreSource* DBManager::useStores(UserStoreSource* stores) {
    return m_stores.fetchAndStoreOrdered(stores);
}

namespace {
template <class Store> Store* storeOf(UserStoreSource* stores, Store* (UserStoreSource::*getter)()) {
    return stores ? (stores->*getter)() : nullptr;
}
} // namespace

DBOrg* DBManager::orgDb() { return storeOf(m_stores.loadAcquire(), &UserStoreSource::orgDb); }
DBTask* DBManager::taskDb() { return storeOf(m_stores.loadAcquire(), &UserStoreSource::taskDb); }
DBTaskDraft* DBManager::taskDraftDb() {
    return storeOf(m_stores.loadAcquire(), &UserStoreSource::taskDraftDb);
}
DBChatRecord* DBManager::chatRecordDb() {
    return storeOf(m_stores.loadAcquire(), &UserStoreSource::chatRecordDb);
}
DBChatContact* DBManager::chatContactDb() {
    return storeOf(m_stores.loadAcquire(), &UserStoreSource::chatContactDb);
}
DBInbox* DBManager::inboxDb() { return storeOf(m_stores.loadAcquire(), &UserStoreSource::inboxDb); }
DbInBoxContact* DBManager::inboxContactDb() {
    return storeOf(m_stores.loadAcquire(), &UserStoreSource::inboxContactDb);
}
DBMailDraft* DBManager::mailDraftDb() {
    return storeOf(m_stores.loadAcquire(), &UserStoreSource::mailDraftDb);
}
DbMsgSetting* DBManager::settingDb() { return storeOf(m_stores.loadAcquire(), &UserStoreSource::settingDb); }
SelfGroupFile* DBManager::groupsFile() {
    return storeOf(m_stores.loadAcquire(), &UserStoreSource::groupsFile);
}

void DBManager::closeUserStores() {
    // A job on the shared pool may be reading a store (a task list, a mail detail, a group's
    // members); it finishes before the store goes.
    QThreadPool::globalInstance()->waitForDone();
    if (UserStoreSource* stores = m_stores.loadAcquire())
        stores->closeStores();
    // The main thread keeps its connections between operations; they would hold the files open.
    SqliteHelperV2::closeThreadConnections();
}

QString DBManager::userDbPassword() const {
    return InstallSettings::text(QStringLiteral("database/userDbPassword"), QStringLiteral("q4mw2t"));
}

QString DBManager::databasePassword() const { return databasePasswordFor(apiUserId()); }

QString DBManager::databasePasswordFor(const QString& userId) {
    const QString constant =
        InstallSettings::text(QStringLiteral("database/userKeyConstant"), QStringLiteral("vkrmzq"));
    const QByteArray digest =
        QCryptographicHash::hash((userId + constant).toUtf8(), QCryptographicHash::Md5).toHex();
    QString out;
    for (int p : kPasswordPositions)
        out += QLatin1Char(digest.at(p));
    return out;
}
