#pragma once
// The built-in chat with the service provider's customer service: a fixed account shown as a
// one-to-one contact. Its id and e-mail address belong to the deployment and are installation
// settings ("customerService/chatId", "customerService/email"); the other values are fixed.

#include <QObject>
#include <QString>

class ChatRecordStore;

class CustomerService : public QObject {
    Q_OBJECT
public:
    CustomerService() = delete;

    static QString customerServiceChatId();
    static QString customerServiceName();
    static QString customerServiceWelcome();
    static QString customerServiceHeadImage();
    static QString customerServiceEmail();
    static QString customerServiceButtonStyle();

    // Through the signal hub, as a one-to-one conversation; needs the hub.
    static void openCustomerServiceChat();
    // Writes the first record of the service conversation into `store` when it has none; no
    // store (nobody signed in) writes nothing.
    static void insertCustomerServiceWelcome(ChatRecordStore* store);

    static const char* const kDefaultChatId;
    static const char* const kDefaultEmail;
};
