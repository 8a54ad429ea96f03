#pragma once
// What the mail sync needs of the mail subsystem: its page request and its store. The mail
// subsystem installs both at start-up; while a hook is empty the step answers at once with
// nothing (an empty reply; a page not stored).

#include <QByteArray>

#include <QStringList>

#include <functional>

struct InboxSyncResult;

struct MailSyncHooks {
    // Called once on the main thread with the raw reply bytes of a finished, not cancelled
    // request (after a transport failure: an error text that is no JSON).
    using ReplyCallback = void (*)(const QByteArray& reply, void* userData);

    // Starts one self-deleting request for the mails above the largest stored mail version
    // (50 at most) and calls `callback` with its reply.
    std::function<void(ReplyCallback callback, void* userData)> startInboxSync;
    // Writes a page of mails in one transaction and raises the stored mail version to the
    // largest version among them. False when nothing was committed. Called on a pool thread.
    std::function<bool(const InboxSyncResult& page)> storeInboxPage;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static MailSyncHooks& instance();
};
