#pragma once
// The entries of the mail box list's right-click menu for one mail or draft, by the box the list
// shows, and what each does: local delete states first, the server told afterwards; replies and
// forwards with the quoted header of the original. Stateless: each entry's handler holds copies
// of what it needs.

#include <QString>
#include <QVariantMap>

#include <functional>

#include "api/MailRecords.h"

class MailWindowOps;
class QMenu;
class UserStoreSource;

class EmailListMenu {
public:
    // Whether the user chose "显示图片" for a mail; without it no mail's pictures are shown.
    using PicturesShown = std::function<bool(const QString& mailId)>;
    // The entries work on the mail stores of `stores`; `windows` (may be null) opens the new task
    // of "转为任务". Both outlive the menu's actions.
    explicit EmailListMenu(UserStoreSource& stores, PicturesShown picturesShown = PicturesShown(),
                           MailWindowOps* windows = nullptr);

    void addMenuByTab(const QVariantMap& item, QMenu* menu);
    void addReceiveMenu(const QString& relId, const QString& mailId, QMenu* menu);
    void addSendMenu(const QString& relId, const QString& mailId, QMenu* menu);
    void addRubbishMenu(const QString& relId, const QString& mailId, QMenu* menu);
    void addDeleteMenu(const QString& relId, const QString& mailId, QMenu* menu);
    void addDraftsMenu(const QString& draftId, QMenu* menu);
    void addSpamAction(const QString& relId, const QString& mailId, QMenu* menu);
    void addRecoverAction(const QString& relId, const QString& mailId, QMenu* menu);
    // "转为任务": the task editor fetches pictures at once, so it gets the body cut on the
    // worker, without its pictures unless the user asked to see them.
    void addToTaskAction(const InboxMailInfo& mail, QMenu* menu);
    void addReplyAction(const InboxMailInfo& mail, QMenu* menu);
    void addReplyAllAction(const InboxMailInfo& mail, QMenu* menu);
    void addForwardAction(const InboxMailInfo& mail, QMenu* menu);

    // The quoted header of the mail followed by its content (cut to the mail allow-list). External
    // senders are named from the contact store of `stores`.
    static QString makeQuotedContent(UserStoreSource& stores, const InboxMailInfo& mail);
    static QString displayName(UserStoreSource& stores, const QString& address);
    static InboxMailInfo replyCopy(UserStoreSource& stores, const InboxMailInfo& mail);
    static InboxMailInfo replyAllCopy(UserStoreSource& stores, const InboxMailInfo& mail);

    // What the server is told after a local state change.
    enum class ServerStep { Delete, CompleteDelete, Dustbin, Recover };
    // The reading pane's change of a mail's delete state: the server is told first and the
    // store of `stores` (which outlive the request) follows when the server took it, so that the
    // next synchronisation agrees.
    static void changeStateAfterServer(UserStoreSource& stores, const QString& mailId, int state,
                                       ServerStep step);

private:
    // The menu of a mail in one of the four mail boxes, in this order: the box's delete entry,
    // the answers (the sent box edits where the others reply), the box's move entry and
    // "转为任务".
    enum class BoxAnswer { Reply, EditSent };
    enum class BoxMove { ToSpam, Recover };
    struct BoxMenu {
        const char* deleteCaption;
        int deleteState;
        ServerStep deleteStep;
        BoxAnswer answer;
        BoxMove move;
    };
    void addBoxMenu(const BoxMenu& box, const QString& relId, const QString& mailId, QMenu* menu);

    InboxMailInfo loadMail(const QString& mailId) const;
    // The mail with its content behind the quoted header.
    static InboxMailInfo quotedCopy(UserStoreSource& stores, const InboxMailInfo& mail);

    UserStoreSource& m_stores;
    PicturesShown m_picturesShown;
    MailWindowOps* m_windows = nullptr;
};
