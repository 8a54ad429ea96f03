#pragma once
// One mail of the internal mail box as synced from the server and kept by the mail store.

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

struct InboxContactInfo {
    QString uuid;
    QString contact;
    QString type;
    int status = 0;
    int reserved = 0;
};

struct InboxFileInfo {
    QString id;
    QString url;
    QString name;
    int size = 0;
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
    int deleteState = 0;
    QList<InboxContactInfo> contacts;
    QList<InboxFileInfo> files;
};
Q_DECLARE_METATYPE(InboxMailInfo)
