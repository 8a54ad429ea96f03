#pragma once
// Deletes mails on the server: into the deleted box, or for good ("complete"). The local store
// is the caller's to change.

#include "api/ActBase.h"

#include <QString>
#include <QStringList>

#include <functional>

class ActInBoxDelById : public ActBase {
    Q_OBJECT
public:
    // ok, the server's message, the ids whose change failed.
    using Callback = std::function<void(bool ok, const QString& msg, const QStringList& failedIds)>;

    ActInBoxDelById() = default;
    // An empty callback: the result is only logged.
    void setReq(const QStringList& mailIds, bool complete, Callback callback);

    struct Result {
        bool ok = false;
        QString msg;
        QStringList failedIds;
    };
    static Result parseReply(const QByteArray& reply);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    Callback m_callback;
    QStringList m_mailIds;
    bool m_complete = false;
};
