#pragma once
// Base of the five actions that change the user's self-built groups on the server. After its
// own reply each runs a group synchronisation and reports only when that has ended, so the store
// already holds the change when the caller learns the result. The result is the server's answer
// to the change alone; how the synchronisation went is told apart (sigGroupsSynced), so a change
// the server made is never reported failed and tried again.

#include <QString>
#include <QStringList>

#include "api/ActBase.h"
#include "api/JsonReply.h"
#include "org/ActMyGroupSync.h"
#include "org/MyGroupRecords.h"

class UserStoreSource;

class ActMyGroupChange : public ActBase {
    Q_OBJECT
signals:
    // After the result: whether the follow-up synchronisation brought the groups into the store.
    void sigGroupsSynced(bool ok, QString msg);

protected:
    // The follow-up synchronisation writes to the org store of `stores`, which outlive the action.
    ActMyGroupChange(const char* name, UserStoreSource& stores);

    void handleResult() final;
    // Reads the action's own reply at once (New and Modify); the others read it at completion.
    virtual void settleReply() {}
    virtual void complete() = 0;

    // The reply of the action's own request: "result" is 0, and its "msg".
    bool ownReply(QString& msg) const;
    // The group id as one path segment of the URL.
    static QString pathId(const QString& groupId);

    // The form of New and Modify: the group's name and each member id.
    void postNameAndMembers(const QString& url, const QString& name, const QStringList& memberIds);
    // The reply of New and Modify, which carries the group as the server now holds it.
    template <typename Rsp> void readGroupReply(Rsp& rsp) const {
        rsp = Rsp();
        if (m_exchangeFailed) {
            rsp.msg = networkFailureText();
            return;
        }
        readGroupReply(rsp.isSuccess, rsp.msg, rsp.group);
    }
    const char* m_name;
    bool m_exchangeFailed = false;

private:
    UserStoreSource& m_stores;
    void readGroupReply(bool& isSuccess, QString& msg, MyGroupInfo& group) const;
};
