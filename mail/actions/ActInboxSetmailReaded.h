#pragma once
// Tells the server that mails were read: the given ones, or with an empty list every received
// mail. The answer is only logged; the local read state is the caller's.

#include "api/ActBase.h"

#include <QStringList>

class ActInboxSetmailReaded : public ActBase {
    Q_OBJECT
public:
    ActInboxSetmailReaded() = default;
    void startRead(const QStringList& mailIds);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QStringList m_mailIds;
};
