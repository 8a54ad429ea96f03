#pragma once
// What the push manager needs of the subsystems above it: the task and mail synchronisations,
// the contacts hub's people and its loaded wait, the main window's notice pop-up and the mail
// detail window. The root's WorkplacePushOps is the program's; tests record.

#include "app/DirectoryItem.h"

#include <QString>

#include <functional>

class NoticePopup;
class QObject;
struct PushNotice;

class PushOps {
public:
    virtual ~PushOps() = default;

    // Task synchronisation: one more full run (changed and deleted tasks; comments and the
    // unread list when asked).
    virtual void startTaskSync(bool withComment, bool withUnread) = 0;
    // Mail synchronisation.
    virtual void syncInBox() = 0;

    // The hub's entry of a user id (name and head picture); false when the hub knows none.
    virtual bool findUser(const QString& userId, DirectoryItem* out) = 0;
    // Calls `onLoaded` after each complete load of the hub's directory, while `context` lives;
    // without a hub once, from the event loop.
    virtual void whenContactsLoaded(QObject* context, std::function<void()> onLoaded) = 0;

    // Shows one notice and returns its pop-up, which the caller then owns. `disappearMs` 0 means
    // it stays until closed. Null: not shown.
    virtual NoticePopup* showNotice(const PushNotice& notice, int disappearMs) = 0;
    // Shows another notice in a pop-up that showNotice returned and that is still open, with its
    // disappear timer started again (`disappearMs` 0: it stays until closed).
    virtual void updateNotice(NoticePopup* shown, const PushNotice& notice, int disappearMs) = 0;
    // Opens one mail in the mail detail window.
    virtual void openMailDetail(const QString& mailId, const QString& title) = 0;
};
