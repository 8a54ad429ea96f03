#pragma once
// Services of other subsystems that the synchronisation and push code calls but does not own:
// the task and mail synchronisation, the task and mail-contact stores, the contacts hub, the
// notice pop-up and the mail detail window. The subsystem that
// provides a service installs its function at start-up; while a hook is empty the step does
// nothing and answers with nothing (no person known, no task stored, no store).

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
struct PushNotice;

struct SyncHooks {
    struct Person {
        QString name;
        QString headImage;
    };

    // Task synchronisation: one more full run (changed and deleted tasks; comments and the
    // unread list when asked).
    std::function<void(bool withComment, bool withUnread)> startTaskSync;
    // Mail synchronisation.
    std::function<void()> syncInBox;

    // Task store: whether the user is the task's creator, manager or follower.
    std::function<bool(const QString& taskId)> isNeedToDisplayNotice;
    // Task store: true when the task is stored, with its creator and manager ids.
    std::function<bool(const QString& taskId, QString* creatorId, QString* managerId)> taskCreatorAndManager;
    // Mail contact store: the nick name of the external contact with this address, or empty.
    std::function<QString(const QString& address)> mailContactNickName;

    // Contacts hub: the directory entry of a user id or of an exact mail address.
    std::function<bool(const QString& userId, Person* out)> findUser;
    std::function<bool(const QString& mail, Person* out)> findUserByMail;
    // Contacts hub: calls `onLoaded` after each complete load of its directory. Empty: no hub,
    // so pushes are handled at once.
    std::function<void(QObject* context, std::function<void()> onLoaded)> whenContactsLoaded;

    // Notice pop-up: shows one notice and returns it. The object emits releaseSelf() when it
    // closes and sig_mnWidgetClick(QString id, int type) when clicked, and has the slot
    // startDisappearTimer(int ms). `disappearMs` 0 means it stays until closed. Null: not shown.
    std::function<QObject*(const PushNotice& notice, int disappearMs)> showNotice;
    // Shows another notice in a pop-up that showNotice returned and that is still open, with its
    // disappear timer started again (`disappearMs` 0: it stays until closed).
    std::function<void(QObject* shown, const PushNotice& notice, int disappearMs)> updateNotice;
    // Mail client: opens one mail in the mail detail window.
    std::function<void(const QString& mailId, const QString& title)> openMailDetail;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static SyncHooks& instance();
};
