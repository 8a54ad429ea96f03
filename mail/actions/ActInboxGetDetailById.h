#pragma once
// One mail for the detail page, as a JSON text: from the mail store when it is there (emitted
// inside getDetail, so connect first), else from the server. Each address carries the person
// behind it: a colleague of the service's own mail domain, else an external contact.

#include "api/ActBase.h"
#include "api/MailRecords.h"

#include <QByteArray>
#include <QString>

class DbInBoxContact;
class DirectoryLookup;
class UserStoreSource;

class ActInboxGetDetailById : public ActBase {
    Q_OBJECT
public:
    // The mail and its external contacts come from `stores`; colleagues are named from `directory`
    // (null: none is known by mail). Both outlive the action.
    ActInboxGetDetailById(UserStoreSource& stores, DirectoryLookup* directory)
        : m_stores(stores), m_directory(directory) {}

    // False, nothing done, for an empty id.
    bool getDetail(const QString& mailId);

    // The "mail" object of a reply; an empty record when there is none.
    static InboxMailInfo parseReply(const QByteArray& reply);
    // External contacts are named from `externals` (null: none is known).
    static QString mailToJson(const InboxMailInfo& mail, DirectoryLookup* directory,
                              DbInBoxContact* externals);
    // "@" and the domain of the service's own addresses (setting "server/mailDomain").
    static QString ownMailSuffix();

signals:
    // Empty after a transport failure.
    void sigGetHttpResult(QString json);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
    DirectoryLookup* m_directory = nullptr;
    QString m_mailId;
};
