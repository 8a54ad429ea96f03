#pragma once
// Base of the five actions that change the user's self-built groups on the server. After its
// own reply each runs a group synchronisation and reports only when that has ended, so the store
// already holds the change when the caller learns the result.

#include <QString>

#include "api/ActBase.h"
#include "org/ActMyGroupSync.h"

class ActMyGroupChange : public ActBase {
    Q_OBJECT
protected:
    explicit ActMyGroupChange(const char* name);

    void handleResult() final;
    // Reads the action's own reply at once (New and Modify); the others read it at completion.
    virtual void settleReply() {}
    virtual void complete(const ActMyGroupSyncResp& sync) = 0;

    // The reply of the action's own request: "result" is 0, and its "msg".
    bool ownReply(QString& msg) const;
    // The group id as one path segment of the URL.
    static QString pathId(const QString& groupId);

    const char* m_name;
    bool m_exchangeFailed = false;
};
