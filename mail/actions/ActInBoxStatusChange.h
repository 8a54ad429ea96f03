#pragma once
// One mail's status change on the server ("rubMail" into the dustbin, "recover" out of it),
// the shared body of ActInBoxMoveToDustbin and ActInBoxRecover. The local store is the
// caller's to change; the server's answer reaches only the callback.

#include "api/ActBase.h"

#include <QString>

class ActInBoxStatusChange : public ActBase {
    Q_OBJECT
public:
    using Callback = void (*)(QString msg, bool ok, void* context);

    // A null callback: the result is only logged.
    void setReq(const QString& mailId, Callback callback, void* context);

    // ok when "result" is 0; the message is "msg".
    static void parseReply(const QByteArray& reply, bool& ok, QString& msg);

protected:
    ActInBoxStatusChange(const char* type, const char* logName);
    bool startAsync() override;
    void handleResult() override;

private:
    const char* m_type;
    const char* m_logName;
    QString m_mailId;
    Callback m_callback = nullptr;
    void* m_context = nullptr;
    bool m_ok = false;
    QString m_msg;
};
