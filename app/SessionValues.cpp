#include "app/SessionValues.h"

#include "app/InstallSettings.h"

#include <QPointer>
#include <QReadWriteLock>
#include <QWidget>

#include <atomic>

namespace {

std::atomic<bool> g_https{true};

// Strings that worker threads read; every access goes through the lock.
struct RequestStrings {
    QReadWriteLock lock;
    QString appKey;
    bool appKeyLoaded = false;
    QString token, companyId, userId, build, sessionUserId;
};
RequestStrings& req() {
    static RequestStrings r;
    return r;
}

QString readLocked(const QString& s) {
    QReadLocker l(&req().lock);
    return s;
}
void writeLocked(QString& s, const QString& v) {
    QWriteLocker l(&req().lock);
    s = v;
}

struct Session {
    QString accountId, loginName, userName, signature, email, auxText, headIco, companyId, companyName,
        companyLogo = QStringLiteral(":/im/Company.png"), password, viewedUserId;
    qint32 sex = 2;
    bool mobileInstalled = false;
    UserStatus status = OFFLINE, statusBeforeIdle = OFFLINE;
    bool statusByHand = true, reloadPending = false;
    QPointer<QWidget> anchor1, anchor2, anchor3;
    bool attnOnline = false, hintVoice = false, taskUpdate = true, getMessage = true;
    qint32 disappearSecs = 5;
    QString transferSavePath;
    bool showSmsPrompt = true, headInfoFlag = false;
    QMap<QString, SettingContactInfo> muted;
};
Session& s() {
    static Session v;
    return v;
}

} // namespace

bool useHttpsScheme() { return g_https.load(); }
void setUseHttpsScheme(bool https) { g_https.store(https); }

QString apiAppKey() {
    {
        QReadLocker l(&req().lock);
        if (req().appKeyLoaded)
            return req().appKey;
    }
    const QString key = InstallSettings::appKey();
    QWriteLocker l(&req().lock);
    if (!req().appKeyLoaded) {
        req().appKey = key;
        req().appKeyLoaded = true;
    }
    return req().appKey;
}
void setApiAppKey(const QString& v) {
    QWriteLocker l(&req().lock);
    req().appKey = v;
    req().appKeyLoaded = true;
}
QString apiToken() { return readLocked(req().token); }
void setApiToken(const QString& v) { writeLocked(req().token, v); }
QString apiCompanyId() { return readLocked(req().companyId); }
void setApiCompanyId(const QString& v) { writeLocked(req().companyId, v); }
QString apiUserId() { return readLocked(req().userId); }
void setApiUserId(const QString& v) { writeLocked(req().userId, v); }
QString apiPlatform() { return QStringLiteral("Windows"); }
QString apiBuild() { return readLocked(req().build); }
void setApiBuild(const QString& v) { writeLocked(req().build, v); }

void setUserId(const QString& v) { writeLocked(req().sessionUserId, v); }
QString getUserId() { return readLocked(req().sessionUserId); }

#define QV_SIMPLE(T, setter, getter, field)                                                                  \
    void setter(const T& v) { s().field = v; }                                                               \
    T getter() { return s().field; }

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
QV_SIMPLE(bool, setUserListReloadPending, isUserListReloadPending, reloadPending)
QV_SIMPLE(bool, setAttnOnlineNotice, getAttnOnlineNotice, attnOnline)
QV_SIMPLE(bool, setHintVoiceNotice, getHintVoiceNotice, hintVoice)
QV_SIMPLE(bool, setTaskUpdateNotice, getTaskUpdateNotice, taskUpdate)
QV_SIMPLE(bool, setGetMessageNotice, getGetMessageNotice, getMessage)
QV_SIMPLE(bool, setShowSmsPrompt, getShowSmsPrompt, showSmsPrompt)
QV_SIMPLE(bool, setHeadInfoFlag, getHeadInfoFlag, headInfoFlag)
#undef QV_SIMPLE

QString defaultHeadForSex(qint32 sex) {
    return sex == 1 ? QStringLiteral(":/defaultHeadImg/Woman.png")
                    : QStringLiteral(":/defaultHeadImg/Man.png");
}

void setGuideAnchor1(QWidget* const& w) {
    if (w)
        s().anchor1 = w;
}
void setGuideAnchor2(QWidget* const& w) {
    if (w)
        s().anchor2 = w;
}
void setGuideAnchor3(QWidget* const& w) {
    if (w)
        s().anchor3 = w;
}
QWidget* getGuideAnchor1() { return s().anchor1; }
QWidget* getGuideAnchor2() { return s().anchor2; }
QWidget* getGuideAnchor3() { return s().anchor3; }

void setDisappearSecs(const qint32& v) {
    if (v > 0)
        s().disappearSecs = v;
}
qint32 getDisappearSecs() { return s().disappearSecs; }
void setTransferSavePath(const QString& v) {
    if (!v.isEmpty())
        s().transferSavePath = v;
}
QString getTransferSavePath() { return s().transferSavePath; }

QString sessionSettingKey(const QString& contactId, qint32 sessionType) {
    return contactId + QLatin1Char('+') + QString::number(sessionType);
}
bool hasSessionSetting(const QString& contactId, qint32 sessionType) {
    return s().muted.contains(sessionSettingKey(contactId, sessionType));
}
void setSessionSettings(const QList<SettingContactInfo>& list) {
    s().muted.clear();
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
void addSessionSetting(const SettingContactInfo& info) {
    s().muted.insert(sessionSettingKey(info.contactId, info.contactType), info);
}
void removeSessionSetting(const SettingContactInfo& info) {
    s().muted.remove(sessionSettingKey(info.contactId, info.contactType));
}
