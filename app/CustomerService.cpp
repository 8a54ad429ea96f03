/*
 * Supplies the fixed texts, images and settings of the customer service contact, and two actions
 * on its chat: opening it through the signal hub and writing its first record. Both actions take
 * the id from customerServiceChatId(), so they reach the same conversation as long as the setting
 * stays the same.
 */
#include "app/CustomerService.h"

#include "app/ChatRecordStore.h"
#include "app/CommonHelpers.h"
#include "app/InstallSettings.h"
#include "app/MsgRecords.h"
#include "app/Qv_PublicSignal.h"

#include <QDateTime>

const char* const CustomerService::kDefaultChatId = "QVkf0Service7Desk2Chat";
const char* const CustomerService::kDefaultEmail = "service@quorvane.example";

QString CustomerService::customerServiceChatId() {
    return InstallSettings::text(QStringLiteral("customerService/chatId"), QLatin1String(kDefaultChatId));
}

QString CustomerService::customerServiceName() { return QStringLiteral("在线客服"); }

QString CustomerService::customerServiceWelcome() {
    return QStringLiteral("欢迎使用阔文软件！请问您有什么问题？");
}

QString CustomerService::customerServiceHeadImage() { return customerServiceHead(); }

QString CustomerService::customerServiceEmail() {
    return InstallSettings::text(QStringLiteral("customerService/email"), QLatin1String(kDefaultEmail));
}

QString CustomerService::customerServiceButtonStyle() {
    return QStringLiteral(
        "QPushButton {background: transparent;border-image:url(:/customerservice/customerservice.png)} "
        "QPushButton:hover {background: "
        "transparent;border-image:url(:/customerservice/customerserviceH.png)}");
}

void CustomerService::openCustomerServiceChat() {
    // Without a hub the request is dropped silently.
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        hub->slotOpenChatWin(USER_CHAT_WIDGET, customerServiceChatId());
}

void CustomerService::insertCustomerServiceWelcome(ChatRecordStore* store) {
    const QString id = customerServiceChatId();
    int count = 0;
    // Kind 1 is the private chat store. A failed count also ends here, so a greeting is written
    // only when the conversation is known to be empty.
    if (!store || !store->getRecordCount(1, id, count) || count != 0)
        return;
    MsgSendInfo rec;
    rec.id = createUuidString();
    // Chat object and sender carry the same id, which marks the message as coming from the contact
    // and not from the user.
    rec.chatObjectId = id;
    rec.senderId = id;
    rec.body = QStringLiteral("很高兴为您服务");
    rec.recordType = MSG_TEXT;
    rec.devType = 1;
    rec.sessionType = USER_CHAT_WIDGET;
    rec.isSendSucc = false;
    rec.isSerial = true;
    rec.isReaded = true;
    rec.recordTime = QDateTime::currentMSecsSinceEpoch();
    qint64 version = 0;
    store->getMaxVersion(1, version);
    // Takes the highest version the store reports, not one above it, so the local greeting does
    // not move that maximum.
    rec.version = version;
    rec.unreadNum = -1;
    store->insertRecord(1, rec);
}
