#pragma once
// Fetches the external mail contacts changed above the stored contact version (50 at most).
// Writes nothing: the caller stores the list.

#include "api/ActBase.h"
#include "mail/actions/MailActionRecords.h"

class UserStoreSource;

class ActInBoxGetContactList : public ActBase {
    Q_OBJECT
public:
    using Callback = void (*)(const ActInBoxGetContactListRsp& rsp, void* context);

    // Reads the stored contact version from the contact store of `stores`, which outlive it.
    explicit ActInBoxGetContactList(UserStoreSource& stores) : m_stores(stores) {}
    void setCallback(Callback callback, void* context);

    static ActInBoxGetContactListRsp parseReply(const QByteArray& reply);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
    Callback m_callback = nullptr;
    void* m_context = nullptr;
};
