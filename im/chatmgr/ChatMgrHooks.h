#pragma once
// Services the chat manager uses but does not own: the chat window, the notice pop-ups, sounds,
// message boxes, the contacts hub's lookups, the messaging engine's sends and the group-detail
// request. installChatManagerHooks() fills them from the real objects; tests put fakes in.
// While a hook is empty the step is skipped: no window is made, no lookup finds anything, nothing
// is sent, and a sound or box hook falls back to the real one.

#include "app/ContactsHooks.h"

#include <QString>
#include <QStringList>

#include <functional>

class ChatCarrierOps;
class ChatNoticePopup;
class QObject;
struct ActGroupDetailMemRsp;

struct ChatMgrHooks {
    // The chat window and the notice pop-ups, made without parent; the manager deletes them.
    std::function<ChatCarrierOps*()> makeCarrierForm;
    std::function<ChatNoticePopup*()> makeNoticePopup;

    // A built-in sound (":/sound/...") and the modal boxes ("提示"-style, one button). Empty: the
    // sound is played, the frame's boxes are shown.
    std::function<void(const QString& resource)> playSound;
    std::function<void(const QString& title, const QString& text)> okBox;
    std::function<void(const QString& title, const QString& text)> closeBox;

    // Contacts hub. `contactsLoaded` is the hub's isInitFinished.
    std::function<bool()> contactsLoaded;
    ContactsHooks::Find findUser;  // known users only
    ContactsHooks::Find getUser;   // may make a placeholder
    ContactsHooks::Find findGroup; // joined groups
    ContactsHooks::Find getGroup;  // also groups left
    ContactsHooks::Find findDept;
    ContactsHooks::Find findOA;
    ContactsHooks::Find findApp;
    std::function<void(const QString& id, int chatType)> selectLatelyEntry;

    // Messaging engine; `engineRunning` empty or false: nothing is sent.
    std::function<bool()> engineRunning;
    std::function<void(const QString& chatId, int msgType, const QString& uuid, const QString& body)>
        sendPrivateChat;
    std::function<void(const QString& ownId, const QString& groupId, int msgType, const QString& uuid,
                       const QString& body)>
        sendGroupChat;
    std::function<void(const QString& ownId, const QString& deptId, int msgType, const QString& uuid,
                       const QString& body, const QString& memberCheck)>
        sendDeptChat;
    std::function<void(const QString& contactId, int chatType, const QString& versionText)> sendMessageReaded;

    // Starts a group-detail request (store first, then the server) that answers once through
    // `callback(reply, context)`, possibly before it returns. The returned object is the request:
    // deleting it means no answer comes. Empty hook: the manager's own request.
    using GroupDetailCallback = void (*)(const ActGroupDetailMemRsp* reply, void* context);
    std::function<QObject*(const QString& groupId, GroupDetailCallback callback, void* context)>
        startGroupDetail;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ChatMgrHooks& instance();

    static bool find(const ContactsHooks::Find& hook, const QString& id, DirectoryItem* out = nullptr) {
        return ContactsHooks::find(hook, id, out);
    }
};
