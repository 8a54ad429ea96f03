#pragma once
// Requests and results of the mail server actions.

#include "api/MailRecords.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One mail to send, as the compose window fills it.
struct ActEMailSendMailReq {
    QString title;
    QString content;
    QString from; // sent unchanged; may be empty
    QStringList toList;
    QStringList copyList;
    QStringList filePaths; // local files uploaded with the mail
    QStringList fileUrls;  // attachments the server holds already
    QStringList fileIds;
    QStringList toEveryoneList; // separate delivery: each of them gets a mail of their own
    QStringList bccList;
};
Q_DECLARE_METATYPE(ActEMailSendMailReq)

struct ActEMailSendMailRsp {
    bool isSucced = false;
    QString msg;
    QString uuid;        // the sending action's request id
    int bufferError = 0; // the body's error code when the reply came (2: a file failed while sent)
};
Q_DECLARE_METATYPE(ActEMailSendMailRsp)

struct ActInBoxGetContactListRsp {
    int result = 1; // 0 is success
    QString msg;
    QList<InBoxContactInfo> list;
};
