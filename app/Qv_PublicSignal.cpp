#include "app/Qv_PublicSignal.h"

#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/HubEngineLink.h"
#include "app/LastChatRecordLookup.h"
#include "app/OrgPushParam.h"

#include <QPointer>

namespace {
QPointer<Qv_PublicSignal> g_hub;
void logStatus(const char* format, int status = 0) { qvLog(LogName::Info)->print(3, format, status); }
} // namespace

Qv_PublicSignal::Qv_PublicSignal(QObject* parent) : Qv_PublicSignal(nullptr, nullptr, parent) {}

Qv_PublicSignal::Qv_PublicSignal(HubEngineLink* engine, LastChatRecordLookup* records, QObject* parent)
    : QObject(parent), m_engine(engine), m_records(records) {
    g_hub = this;
    if (m_engine)
        m_engine->connectHub(this);
}

Qv_PublicSignal::~Qv_PublicSignal() {
    if (g_hub == this)
        g_hub = nullptr;
}

Qv_PublicSignal* Qv_PublicSignal::instance() { return g_hub; }

LastChatRecord Qv_PublicSignal::newestRecord(int recordKind, const QString& chatObjId) const {
    LastChatRecord rec;
    if (m_records && !m_records->newestRecord(recordKind, chatObjId, &rec))
        rec = LastChatRecord();
    return rec;
}

void Qv_PublicSignal::on_userLogin(int status, UserStatus loginstat, QString) {
    if (status != 0) {
        emit sigUserStatusChange(OFFLINE);
        logStatus("[StatusChange]: on_userLogin loginfail offline ");
        setUserStatus(OFFLINE);
        return;
    }
    if (isStatusByHand()) {
        emit sigUserStatusChange(loginstat);
        logStatus("[StatusChange]: on_userLogin bymanual status = %d ", loginstat);
        setUserStatus(loginstat);
        return;
    }
    // Logged in again while idle auto-leave was active: the status to keep is the one saved
    // before idle, and the engine logged in with something else.
    const UserStatus saved = getStatusBeforeIdle();
    emit sigUserStatusChange(saved);
    if (m_engine)
        m_engine->sendSetUserStatus(saved);
    logStatus("[UserStatus]:Login set status = %d ", saved);
    logStatus("[StatusChange]: on_userLogin notbymanual status = %d ", saved);
    setUserStatus(saved);
}

void Qv_PublicSignal::on_userLogout() {
    logStatus("[StatusChange]: on_userLogout offline ");
    setUserStatus(OFFLINE);
    emit sigUserStatusChange(OFFLINE);
}

void Qv_PublicSignal::on_setUserStatus(UserStatus status) {
    const UserStatus current = getUserStatus();
    if (status == OFFLINE)
        setUserListReloadPending(true);
    HubEngineLink* link = m_engine;
    if (current != OFFLINE && status != OFFLINE) {
        logStatus("[StatusChange]: on_setUserStatus status = %d ", status);
        setUserStatus(status);
        emit sigUserStatusChange(status);
        if (link)
            link->sendSetUserStatus(status);
        logStatus("[UserStatus]: set status = %d ", status);
    } else if (current == OFFLINE && status != OFFLINE) {
        // The status is stored only when the engine's login result comes back.
        emit sigLockButton();
        if (link)
            link->reconnect(status);
    } else if (current != OFFLINE && status == OFFLINE) {
        emit sigLockButton();
        logStatus("[StatusChange]: on_setUserStatus offline ");
        setUserStatus(OFFLINE);
        if (link)
            link->sendLogout();
        emit sigUserStatusChange(OFFLINE);
    }
}

void Qv_PublicSignal::slotAutoLeaveSetUserStatus(UserStatus status) {
    if (getUserStatus() == OFFLINE || status == OFFLINE)
        return;
    // Shown and sent only: the stored status stays the user's own choice.
    emit sigUserStatusChange(status);
    if (m_engine)
        m_engine->sendSetUserStatus(status);
    logStatus("[UserStatus]:AutoLeave set status = %d ", status);
}

void Qv_PublicSignal::on_getTrayToolTipContentChangeSig(int index, bool selectvalue) {
    emit sigChangeTrayToolTipContents(index, selectvalue);
}

void Qv_PublicSignal::on_getCloseVoiceSig() { emit sigCloseVoice(); }

void Qv_PublicSignal::on_sigCurrSignChange(QString sign) {
    setUserSignature(sign);
    emit sigCurrSignChange(sign);
}

void Qv_PublicSignal::on_getChatModelChangeSig(ChatModelType type) { emit sigChatModelChange(type); }

void Qv_PublicSignal::on_getConversationDialogChangeSig(bool checked) {
    emit sigConversationDialogChange(checked);
}

void Qv_PublicSignal::slotOpenChatWin(UserChatWidgetType type, QString id) {
    // Each conversation kind reads its own record table; application conversations have one.
    announceLastChatMessage(chatTypeCategory(type), id, type);
    emit sigOpenChatWin(type, id);
}

void announceLastChatMessage(int recordKind, const QString& chatObjId, UserChatWidgetType type) {
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (!hub)
        return;
    const LastChatRecord rec = hub->newestRecord(recordKind, chatObjId);
    emit hub->sigLastSimpleChatMsg(chatObjId, type, rec.senderId, rec.body, rec.msgType, true);
}

void announceUpdatedChatMessage(const QString& chatObjId, UserChatWidgetType type) {
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (!hub)
        return;
    const LastChatRecord rec = hub->newestRecord(chatTypeCategory(type), chatObjId);
    emit hub->sigUpdateSimpleChatMsg(chatObjId, type, rec.senderId, rec.body, rec.msgType);
}

void registerHubMetaTypes() {
    qRegisterMetaType<UserStatus>("UserStatus");
    qRegisterMetaType<UserChatWidgetType>("UserChatWidgetType");
    qRegisterMetaType<OrgPushParam>("OrgPushParam");
    qRegisterMetaType<UserChatMsgType>("UserChatMsgType");
    qRegisterMetaType<FileTransferObjectType>("FileTransferObjectType");
    qRegisterMetaType<ChatModelType>("ChatModelType");
    qRegisterMetaType<TaskUpdateType>("TaskUpdateType");
    qRegisterMetaType<FileDownFromModule>("FileDownFromModule");
    qRegisterMetaType<ETaskListType>("ETaskListType");
    qRegisterMetaType<SyncStatus>("SyncStatus");
    qRegisterMetaType<ImChatUnitInfoOperType>("ImChatUnitInfoOperType");
    qRegisterMetaType<EAppType>("EAppType");
    qRegisterMetaType<CheckType>("CheckType");
    qRegisterMetaType<SettingContactInfo>("SettingContactInfo");
    qRegisterMetaType<QList<SettingContactInfo>>("QList<SettingContactInfo>");
    qRegisterMetaType<QList<QString>>("QList<QString>");
    qRegisterMetaType<Qt::KeyboardModifiers>("Qt::KeyboardModifiers");
}
