#pragma once
// The account area of the local demo service: the own profile, password and login-name
// changes (checked; the account then signs in with the new values), verification codes for a
// mobile number or mail address (the code 123456 binds), the authority groups, the head-icon
// history with upload, change and delete, and the free text messages (five a day).

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include "tests/support/localservice/LocalDemoService.h"

class DemoPersonalApi {
public:
    static constexpr int kSmsPerDay = 5;
    static QString bindCode() { return QStringLiteral("123456"); }

    // The endpoint to register with the service; it keeps its state for the service's life.
    static DemoEndpoint install(LocalDemoService* service);

    struct Icon {
        int id = 0;
        QString url;
        QByteArray png; // empty for the built-in head picture
    };
    struct State {
        QHash<QString, QList<Icon>> icons; // by person
        QHash<QString, QString> currentIcon;
        QHash<QString, QPair<QDate, int>> smsSent;
        QHash<QString, QString> bound; // person -> last bound value
        int nextIconId = 100;
    };

    DemoPersonalApi(LocalDemoService* service);
    bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);

private:
    QList<Icon>& iconsOf(const DemoPerson& me);

    LocalDemoService* m_service;
    State m_state;
};
