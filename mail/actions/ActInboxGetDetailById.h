#pragma once
// One mail for the detail page, as a JSON text: from the mail store when it is there (emitted
// inside getDetail, so connect first), else from the server. Each address carries the person
// behind it: a colleague of the service's own mail domain, else an external contact.

#include "api/ActBase.h"
#include "api/MailRecords.h"

#include <QByteArray>
#include <QString>

class DirectoryLookup;

class ActInboxGetDetailById : public ActBase {
    Q_OBJECT
public:
    // Colleagues are named from `directory` (null: none is known by mail), which outlives the action.
    explicit ActInboxGetDetailById(DirectoryLookup* directory) : m_directory(directory) {}

    // False, nothing done, for an empty id.
    bool getDetail(const QString& mailId);

    // The "mail" object of a reply; an empty record when there is none.
    static InboxMailInfo parseReply(const QByteArray& reply);
    static QString mailToJson(const InboxMailInfo& mail, DirectoryLookup* directory);
    // "@" and the domain of the service's own addresses (setting "server/mailDomain").
    static QString ownMailSuffix();

signals:
    // Empty after a transport failure.
    void sigGetHttpResult(QString json);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    DirectoryLookup* m_directory = nullptr;
    QString m_mailId;
};
