#pragma once
// The internal mail of the local demo service: four weeks of mail among the four demo accounts
// (with copies, a blind copy, a separate delivery, documents, mail from outside to lina), each
// account's own rows in every box, lina's three external contacts, and the mail the client
// sends: it becomes the sender's sent row and a received row for each demo recipient, whose
// client hears of it by a push when online. Every row has a uuid of its own and a version that
// each change raises, so the next synchronisation brings what changed.

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "tests/support/localservice/LocalDemoService.h"

class DemoMailApi : public QObject {
    Q_OBJECT
public:
    // One mail as one account has it.
    struct Row {
        QString uuid;
        QString owner;  // user id
        int letter = 0; // index into the letters
        bool sent = false;
        bool read = true;
        int deleteState = 0; // 0 in its box, 1 dustbin, 2 deleted box, 3 removed
        qint64 version = 0;
    };
    struct Address {
        QString contact;
        QString type; // FROM, TO, COPY, BCC
    };
    struct File {
        QString id;
        QString name;
        QByteArray data;
    };
    struct Letter {
        QString title;
        QString content;
        qint64 time = 0;
        int toEveryone = 0;
        QList<Address> addresses;
        QList<int> files; // into the files
    };
    struct Contact {
        QString uuid;
        QString owner;
        QString address;
        QString tel;
        QString nickName;
        int version = 0;
        int status = 0;
    };

    explicit DemoMailApi(LocalDemoService* service);

    // Makes the area, owned by the service, and registers its endpoints (the files are fetched
    // by their unguessable address, without a token, like any download link).
    static void install(LocalDemoService* service);
    // The demo accounts' mail domain.
    static QString mailDomain();

    bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);
    bool handleFile(const HttpTestRequest& req, HttpTestReply& out) const;

    // What the service holds, for the end-to-end tests.
    QList<Row> rowsOf(const QString& userId) const;
    const Letter& letterOf(const Row& row) const { return m_letters.at(row.letter); }
    const File* fileById(const QString& id) const;
    QList<Contact> contactsOf(const QString& userId) const;

private:
    void buildMailbox();
    void buildContacts();
    int addLetter(const QString& from, const QStringList& to, const QStringList& copy, const QStringList& bcc,
                  const QString& title, const QString& content, qint64 time, int fileCount,
                  int toEveryone = 0);
    // The rows of a letter: the sender's (when a demo account) and each demo recipient's.
    QList<int> deliver(int letter, const QString& fromUserId);
    void touch(Row& row);
    QJsonObject rowJson(const Row& row) const;
    QString fileUrl(const File& f) const;
    Row* rowOf(const QString& owner, const QString& uuid);

    QByteArray sync(const HttpTestRequest& req, const DemoPerson& me) const;
    QByteArray changeStatus(const HttpTestRequest& req, const DemoPerson& me);
    QByteArray markRead(const HttpTestRequest& req, const DemoPerson& me, bool all);
    QByteArray detail(const QString& uuid, const DemoPerson& me) const;
    QByteArray contactList(const HttpTestRequest& req, const DemoPerson& me) const;
    QByteArray saveContact(const HttpTestRequest& req, const DemoPerson& me, const QString& uuid);
    QByteArray deleteContact(const DemoPerson& me, const QString& uuid);
    QByteArray send(const HttpTestRequest& req, const DemoPerson& me);

    LocalDemoService* m_service;
    QList<Letter> m_letters;
    QList<File> m_files;
    QList<Row> m_rows;
    QList<Contact> m_contacts;
    qint64 m_nextVersion = 1;
    int m_nextContactVersion = 1;
    int m_nextRow = 1;
    uint m_pushId = 0;
};
