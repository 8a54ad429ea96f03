#pragma once
// One mail's status change on the server ("rubMail" into the dustbin, "recover" out of it),
// the shared body of ActInBoxMoveToDustbin and ActInBoxRecover. The local store is the
// caller's to change; the server's answer reaches only the callback.

#include "api/ActBase.h"

#include <QString>

#include <functional>

class ActInBoxStatusChange : public ActBase {
    Q_OBJECT
public:
    using Callback = void (*)(QString msg, bool ok, void* context);

    // A null callback: the result is only logged.
    void setReq(const QString& mailId, Callback callback, void* context);
    // The same with a function object for the result (ok, the server's message).
    void setReq(const QString& mailId, std::function<void(bool ok, const QString& msg)> done);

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
    std::function<void(bool, const QString&)> m_done;
    bool m_ok = false;
    QString m_msg;
};
