#pragma once
// Base of the five actions that change the user's self-built groups on the server. After its
// own reply each runs a group synchronisation and reports only when that has ended, so the store
// already holds the change when the caller learns the result.

#include <QString>
#include <QStringList>

#include "api/ActBase.h"
#include "api/JsonReply.h"
#include "org/ActMyGroupSync.h"
#include "org/MyGroupRecords.h"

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

    // The form of New and Modify: the group's name and each member id.
    void postNameAndMembers(const QString& url, const QString& name, const QStringList& memberIds);
    // The reply of New and Modify, which carries the group as the server now holds it.
    template <typename Rsp>
    void readGroupReply(Rsp& rsp) const
    {
        rsp = Rsp();
        if (m_exchangeFailed) {
            rsp.msg = networkFailureText();
            return;
        }
        readGroupReply(rsp.isSuccess, rsp.msg, rsp.group);
    }
    // A failed synchronisation turns the action's success into its failure.
    template <typename Rsp>
    static void takeSyncFailure(Rsp& rsp, const ActMyGroupSyncResp& sync)
    {
        if (!sync.isSuccess) {
            rsp.isSuccess = false;
            rsp.msg = sync.msg;
        }
    }

    const char* m_name;
    bool m_exchangeFailed = false;

private:
    void readGroupReply(bool& isSuccess, QString& msg, MyGroupInfo& group) const;
};
