#pragma once
// The internal mail's records: one mail as synced from the server and kept by the mail store,
// with its address lines and files, and one external mail contact of the user's address book.

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

struct InboxContactInfo {
    QString uuid;
    QString contact; // the mail address
    QString type;    // "FROM", "TO", "COPY" or "BCC"
    int status = 0;  // the server's; not stored
    int reserved = 0;
};

struct InboxFileInfo {
    QString id;
    QString url;
    QString name;
    qint64 size = 0; // bytes; files above 4 GiB exist
};

struct InboxMailInfo {
    QString id;
    QString content;
    QString title;
    QDateTime receiveDate;
    int version = -1;
    bool isRead = true;
    int isToEveryone = 0; // the server's "status"
    bool isSent = false;
    int deleteState = 0; // 0 in its box, 1 dustbin, 2 deleted box, 3 removed from every box
    QList<InboxContactInfo> contacts;
    QList<InboxFileInfo> files;
};
Q_DECLARE_METATYPE(InboxMailInfo)

// One external mail contact (an address outside the organisation). The store computes the
// pinyin of the name when it writes; -1 in the two numbers means "not read from the store".
struct InBoxContactInfo {
    QString uuid;
    QString address;
    QString tel;
    QString nickName;
    QString nickNamePinyin;
    int version = -1;
    int status = -1; // 0 live, 1 deleted
};
Q_DECLARE_METATYPE(InBoxContactInfo)
