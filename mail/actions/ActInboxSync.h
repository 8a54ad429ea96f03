#pragma once
// Asks for the next page of mail changes above the highest stored mail version (50 at most) and
// hands the raw reply to a callback; the mail sync manager parses and stores it.

#include "api/ActBase.h"

#include <QByteArray>

class UserStoreSource;

class ActInboxSync : public ActBase {
    Q_OBJECT
public:
    // Called once, on the main thread, per finished and not cancelled request; after a transport
    // failure with an error text that is no JSON.
    using Callback = void (*)(const QByteArray& reply, void* context);

    // Reads the highest stored mail version from the mail store of `stores`, which outlive it.
    explicit ActInboxSync(UserStoreSource& stores);
    void setCallback(Callback callback, void* context);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
    Callback m_callback = nullptr;
    void* m_context = nullptr;
};
