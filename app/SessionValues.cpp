/*
 * Keeps the values of the signed-in user behind free getters and setters, so callers need not know
 * which SignedInValues is in use. Nearly all of them go through cur(), which picks the object
 * installed by makeCurrent() or, while there is none, a process-wide fallback whose contents
 * takeGathered() hands over. The strings that requests carry are read and written under one lock,
 * so other threads may ask for them; the remaining user values are touched without it and belong
 * to the main thread. The app key, build, scheme, reload flag and guide anchors outlive a change
 * of user.
 */
#include "app/SessionValues.h"

#include "app/InstallSettings.h"
#include "app/SignedInValues.h"

#include <QPointer>
#include <QReadWriteLock>
#include <QWidget>

#include <atomic>

namespace {

std::atomic<bool> g_https{true};

// Guards the current values' pointer and the request strings of every SignedInValues, and the
// process's request strings below.
QReadWriteLock& lock() {
    // Not recursive: code holding it must not call readLocked(), writeLocked() or another function
    // here that locks.
    static QReadWriteLock l;
    return l;
}

struct ProcessStrings {
    QString appKey;
    // Kept apart from the key itself, so that an empty key also counts as loaded and is not read
    // again.
    bool appKeyLoaded = false;
    QString build;
};
ProcessStrings& proc() {
    static ProcessStrings p;
    return p;
}

SignedInValues* g_current = nullptr;
SignedInValues& gathered() {
    static SignedInValues v;
    return v;
}
// Under the lock, or on the main thread (the only one that replaces the pointer).
SignedInValues& cur() { return g_current ? *g_current : gathered(); }

QString readLocked(QString SignedInValues::*field) {
    // Taken before cur() is called, since makeCurrent() may swap the pointer; the returned copy is
    // made before the lock is released.
    QReadLocker l(&lock());
    return cur().*field;
}
void writeLocked(QString SignedInValues::*field, const QString& v) {
    QWriteLocker l(&lock());
    cur().*field = v;
}

// The process's shared flags and the guide's anchors, which belong to no user.
struct Shared {
    bool reloadPending = false;
    QPointer<QWidget> anchor1, anchor2, anchor3;
};
Shared& shared() {
    static Shared v;
    return v;
}

} // namespace

// Hands back the previous object without deleting it. The new one must outlive its time as
// current; null brings the fallback back into use.
SignedInValues* SignedInValues::makeCurrent(SignedInValues* values) {
    QWriteLocker l(&lock());
    SignedInValues* before = g_current;
    g_current = values;
    return before;
}

SignedInValues SignedInValues::takeGathered() {
    QWriteLocker l(&lock());
    SignedInValues out = std::move(gathered());
    // A moved-from object has no dependable contents, so the fallback starts again from its
    // defaults.
    gathered() = SignedInValues();
    return out;
}

bool useHttpsScheme() { return g_https.load(); }
void setUseHttpsScheme(bool https) { g_https.store(https); }

QString apiAppKey() {
    {
        // Released at the end of this block: the lock cannot be upgraded, and asking for the write
        // lock while still holding this one would deadlock.
        QReadLocker l(&lock());
        if (proc().appKeyLoaded)
            return proc().appKey;
    }
    const QString key = InstallSettings::appKey();
    QWriteLocker l(&lock());
    // Checked again, because another thread may have stored a key between the two locks; a key set
    // by setApiAppKey() meanwhile is kept over the one read from the settings.
    if (!proc().appKeyLoaded) {
        proc().appKey = key;
        proc().appKeyLoaded = true;
    }
    return proc().appKey;
}
void setApiAppKey(const QString& v) {
    QWriteLocker l(&lock());
    proc().appKey = v;
    proc().appKeyLoaded = true;
}
QString apiToken() { return readLocked(&SignedInValues::token); }
void setApiToken(const QString& v) { writeLocked(&SignedInValues::token, v); }
QString apiCompanyId() { return readLocked(&SignedInValues::apiCompanyId); }
void setApiCompanyId(const QString& v) { writeLocked(&SignedInValues::apiCompanyId, v); }
QString apiUserId() { return readLocked(&SignedInValues::apiUserId); }
void setApiUserId(const QString& v) { writeLocked(&SignedInValues::apiUserId, v); }
QString apiPlatform() { return QStringLiteral("Windows"); }
// Copies all three under one lock, so a makeCurrent() in between cannot pair one user's token with
// another's ids, as three separate getter calls could.
RequestIds apiRequestIds() {
    QReadLocker l(&lock());
    const SignedInValues& v = cur();
    return {v.token, v.apiCompanyId, v.apiUserId};
}
QString apiBuild() {
    QReadLocker l(&lock());
    return proc().build;
}
void setApiBuild(const QString& v) {
    QWriteLocker l(&lock());
    proc().build = v;
}

// A separate field from apiUserId: setting one leaves the other as it was.
void setUserId(const QString& v) { writeLocked(&SignedInValues::userId, v); }
QString getUserId() { return readLocked(&SignedInValues::userId); }

// These accessors take no lock, so a field that other threads read must use readLocked() and
// writeLocked() instead.
#define QV_SIMPLE(T, setter, getter, field)                                                                  \
    void setter(const T& v) { cur().field = v; }                                                             \
    T getter() { return cur().field; }

QV_SIMPLE(QString, setAccountId, getAccountId, accountId)
QV_SIMPLE(QString, setLoginName, getLoginName, loginName)
QV_SIMPLE(QString, setUserName, getUserName, userName)
QV_SIMPLE(qint32, setUserSex, getUserSex, sex)
QV_SIMPLE(QString, setUserSignature, getUserSignature, signature)
QV_SIMPLE(QString, setUserEmail, getUserEmail, email)
QV_SIMPLE(QString, setUserAuxText, getUserAuxText, auxText)
QV_SIMPLE(QString, setUserHeadIco, getUserHeadIco, headIco)
QV_SIMPLE(QString, setCompanyId, getCompanyId, companyId)
QV_SIMPLE(QString, setCompanyName, getCompanyName, companyName)
QV_SIMPLE(QString, setCompanyLogo, getCompanyLogo, companyLogo)
QV_SIMPLE(bool, setMobileClientInstalled, isMobileClientInstalled, mobileInstalled)
QV_SIMPLE(QString, setUserPassword, getUserPassword, password)
QV_SIMPLE(QString, setViewedUserId, getViewedUserId, viewedUserId)
QV_SIMPLE(UserStatus, setUserStatus, getUserStatus, status)
QV_SIMPLE(UserStatus, setStatusBeforeIdle, getStatusBeforeIdle, statusBeforeIdle)
QV_SIMPLE(bool, setStatusByHand, isStatusByHand, statusByHand)
QV_SIMPLE(bool, setAttnOnlineNotice, getAttnOnlineNotice, attnOnline)
QV_SIMPLE(bool, setHintVoiceNotice, getHintVoiceNotice, hintVoice)
QV_SIMPLE(bool, setTaskUpdateNotice, getTaskUpdateNotice, taskUpdate)
QV_SIMPLE(bool, setGetMessageNotice, getGetMessageNotice, getMessage)
QV_SIMPLE(bool, setShowSmsPrompt, getShowSmsPrompt, showSmsPrompt)
QV_SIMPLE(bool, setHeadInfoFlag, getHeadInfoFlag, headInfoFlag)
#undef QV_SIMPLE

void setUserListReloadPending(const bool& v) { shared().reloadPending = v; }
bool isUserListReloadPending() { return shared().reloadPending; }

// Only 1 selects the first picture; every other value, 0 and negatives included, gets the second.
QString defaultHeadForSex(qint32 sex) {
    return sex == 1 ? QStringLiteral(":/defaultHeadImg/Woman.png")
                    : QStringLiteral(":/defaultHeadImg/Man.png");
}

// Null is ignored and leaves the earlier anchor in place.
void setGuideAnchor1(QWidget* const& w) {
    if (w)
        shared().anchor1 = w;
}
void setGuideAnchor2(QWidget* const& w) {
    if (w)
        shared().anchor2 = w;
}
void setGuideAnchor3(QWidget* const& w) {
    if (w)
        shared().anchor3 = w;
}
// Null before an anchor is set and again once its widget is destroyed, as QPointer clears itself.
QWidget* getGuideAnchor1() { return shared().anchor1; }
QWidget* getGuideAnchor2() { return shared().anchor2; }
QWidget* getGuideAnchor3() { return shared().anchor3; }

// Zero or a negative number keeps the previous value.
void setDisappearSecs(const qint32& v) {
    if (v > 0)
        cur().disappearSecs = v;
}
qint32 getDisappearSecs() { return cur().disappearSecs; }
void setTransferSavePath(const QString& v) {
    if (!v.isEmpty())
        cur().transferSavePath = v;
}
QString getTransferSavePath() { return cur().transferSavePath; }

// Contact "42" with type 1 gives "42+1". Without the separator, "4" with type 21 and "42" with
// type 1 would share the key "421".
QString sessionSettingKey(const QString& contactId, qint32 sessionType) {
    return contactId + QLatin1Char('+') + QString::number(sessionType);
}
bool hasSessionSetting(const QString& contactId, qint32 sessionType) {
    return cur().muted.contains(sessionSettingKey(contactId, sessionType));
}
// Replaces the whole set: an empty list leaves no settings.
void setSessionSettings(const QList<SettingContactInfo>& list) {
    cur().muted.clear();
    addSessionSettings(list);
}
void addSessionSettings(const QList<SettingContactInfo>& list) {
    for (const auto& i : list)
        addSessionSetting(i);
}
void removeSessionSettings(const QList<SettingContactInfo>& list) {
    for (const auto& i : list)
        removeSessionSetting(i);
}
// A second entry with the same contact and type replaces the first.
void addSessionSetting(const SettingContactInfo& info) {
    cur().muted.insert(sessionSettingKey(info.contactId, info.contactType), info);
}
// Only the contact id and type are looked at; an entry that is not there is no error.
void removeSessionSetting(const SettingContactInfo& info) {
    cur().muted.remove(sessionSettingKey(info.contactId, info.contactType));
}
