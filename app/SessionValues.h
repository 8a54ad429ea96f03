#pragma once
// The values of the running session: the request strings every server call carries, the
// signed-in user and company, presence, notice settings and muted conversations are the current
// session's (see SignedInValues: empty or default outside a session); the scheme, the app key, the
// build, the shared flags and the guide anchors are the process's.
// Setters run on the main thread. The request strings and the user id are also read by worker
// threads, so they sit behind a lock: the my-company query may replace the company id while a
// worker builds a request, and a reader must never see a half-written string.

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

class QWidget;

enum UserStatus : qint32 {
    OFFLINE = 0,
    ONLINE = 1,
    STEALTH = 2,
    BUSY = 3,
    LEAVE = 4,
    MOBILE_BACKGROUND = 5,
};
Q_DECLARE_METATYPE(UserStatus)

// The server's settings of one conversation (the settings store's row).
struct SettingContactInfo {
    SettingContactInfo() = default;
    SettingContactInfo(const QString& id, qint32 type) : contactId(id), contactType(type) {}

    QString contactId;
    qint64 lastUpTime = 0;
    qint64 createTime = 0;
    qint32 version = -1;
    qint32 contactType = 10001; // UserChatWidgetType code
    QString userId;
    bool isNoDisturb = false;
    QString common; // kept verbatim, never interpreted
};
Q_DECLARE_METATYPE(SettingContactInfo)

// URL scheme of every server call: true "https" (default), false "http".
bool useHttpsScheme();
void setUseHttpsScheme(bool https);

// Request strings.
QString apiAppKey();
void setApiAppKey(const QString& v);
QString apiToken();
void setApiToken(const QString& v);
QString apiCompanyId();
void setApiCompanyId(const QString& v);
QString apiUserId();
void setApiUserId(const QString& v);
QString apiPlatform();
// The token and ids a request carries, read at once: all three are of one session.
struct RequestIds {
    QString token;
    QString companyId;
    QString userId;
};
RequestIds apiRequestIds();
QString apiBuild();
void setApiBuild(const QString& v);

// Signed-in user and company.
void setUserId(const QString& v);
QString getUserId();
void setAccountId(const QString& v);
QString getAccountId();
void setLoginName(const QString& v);
QString getLoginName();
void setUserName(const QString& v);
QString getUserName();
void setUserSex(const qint32& v);
qint32 getUserSex();
void setUserSignature(const QString& v);
QString getUserSignature();
void setUserEmail(const QString& v);
QString getUserEmail();
void setUserAuxText(const QString& v);
QString getUserAuxText();
void setUserHeadIco(const QString& v);
QString getUserHeadIco();
void setCompanyId(const QString& v);
QString getCompanyId();
void setCompanyName(const QString& v);
QString getCompanyName();
void setCompanyLogo(const QString& v);
QString getCompanyLogo();
void setMobileClientInstalled(const bool& v);
bool isMobileClientInstalled();
void setUserPassword(const QString& v);
QString getUserPassword();
void setViewedUserId(const QString& v);
QString getViewedUserId();

// The default head image for a sex code: only 1 selects the female one.
QString defaultHeadForSex(qint32 sex);

// Presence and shared flags.
void setUserStatus(const UserStatus& v);
UserStatus getUserStatus();
void setStatusBeforeIdle(const UserStatus& v);
UserStatus getStatusBeforeIdle();
void setStatusByHand(const bool& v);
bool isStatusByHand();
void setUserListReloadPending(const bool& v);
bool isUserListReloadPending();
// A null pointer leaves the stored widget unchanged.
void setGuideAnchor1(QWidget* const& w);
void setGuideAnchor2(QWidget* const& w);
void setGuideAnchor3(QWidget* const& w);
QWidget* getGuideAnchor1();
QWidget* getGuideAnchor2();
QWidget* getGuideAnchor3();

// Notice settings (in-memory copies of per-user settings).
void setAttnOnlineNotice(const bool& v);
bool getAttnOnlineNotice();
void setHintVoiceNotice(const bool& v);
bool getHintVoiceNotice();
void setTaskUpdateNotice(const bool& v);
bool getTaskUpdateNotice();
void setGetMessageNotice(const bool& v);
bool getGetMessageNotice();
void setDisappearSecs(const qint32& v); // ignores values of 0 or less
qint32 getDisappearSecs();
void setTransferSavePath(const QString& v); // ignores an empty text
QString getTransferSavePath();
void setShowSmsPrompt(const bool& v);
bool getShowSmsPrompt();
void setHeadInfoFlag(const bool& v);
bool getHeadInfoFlag();

// Muted conversations, keyed "contactId+sessionType".
QString sessionSettingKey(const QString& contactId, qint32 sessionType);
bool hasSessionSetting(const QString& contactId, qint32 sessionType);
void setSessionSettings(const QList<SettingContactInfo>& list);
void addSessionSettings(const QList<SettingContactInfo>& list);
void removeSessionSettings(const QList<SettingContactInfo>& list);
void addSessionSetting(const SettingContactInfo& info);
void removeSessionSetting(const SettingContactInfo& info);
