#pragma once
// The one owner of the mail windows: the address book in its two uses, the tabbed detail window,
// the contact editors opened for an address, and every compose window it opens (which own
// themselves). It keeps no mail; the box commands of the panel's mail menu work on the stores
// and tell the server. One per signed-in session (UserSession's); instance() is the first one
// made and still alive, or null, and then no mail window opens. GUI thread, except instance().

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "api/MailRecords.h"
#include "app/SessionValues.h"
#include "mail/client/EmailContactsWinType.h"
#include "web/WebViewDeps.h"

class DirectoryLookup;
class EMailDetailSubPage;
class EmailAddContact;
class EmailContactsWin;
class SyncInBoxManager;
class UserStoreSource;
struct ActInBoxGetContactListRsp;
struct MailDraft;

class EmailCtrlModel : public QObject {
    Q_OBJECT
public:
    // It and the windows it opens work on the mail stores of `stores`, which outlive them. Its
    // detail window names colleagues from `directory` (null: none), which outlives it. What it
    // changes in the stores is followed by a run of `mailSync`, the session's (null: none), which
    // outlives it.
    EmailCtrlModel(const WebViewDeps& deps, UserStoreSource& stores, DirectoryLookup* directory,
                   SyncInBoxManager* mailSync, QObject* parent = nullptr);
    ~EmailCtrlModel() override;
    static EmailCtrlModel* instance();
    // The stores its box commands work on.
    UserStoreSource& stores() const { return m_stores; }

    void openMailDetail(const QString& mailId, const QString& title);
    void openCreateNewMailWid();
    void openCreateNewMailWidTo(const QStringList& addresses);
    // `contentIsCut`: the mail's content went through the mail allow-list already.
    void openReplyMailWid(const InboxMailInfo& mail, bool contentIsCut = false);
    void openForwardMailWid(const InboxMailInfo& mail, bool contentIsCut = false);
    void openEditSentMailWid(const InboxMailInfo& mail, bool contentIsCut = false);
    void openDraftMailWid(const MailDraft& draft);
    // A mail page's request whose "content" is the cut body.
    void replyMailFromPage(const QVariantMap& params);
    void forwardMailFromPage(const QVariantMap& params);
    void editSentMailFromPage(const QVariantMap& params);
    void clearRubbishBox();
    void clearDeletedBox();

    static InboxMailInfo mailFromPageParams(const QVariantMap& params);

    // The open single windows, for the views and tests.
    EmailContactsWin* contactsWin(EmailContactsWinType type) const;
    EMailDetailSubPage* detailWin() const;
    EmailAddContact* contactEditor(const QString& address) const { return m_addContactMap.value(address); }
    int contactEditorCount() const { return m_addContactMap.size(); }

public slots:
    void on_userLogin(int status, UserStatus loginstat, QString describe);
    void getContactList();
    void openMailBoxContacts(EmailContactsWinType winType);
    void addEmailContact(QString contactName, QString contactMailBox, QString contactPhone);
    void resetEmailContactsManageWin();
    void resetEmailContactsFindWin();
    void clearAddEmailContactMap(QString mailBox, QString contactId);
    void slotClearInBoxList();
    void slotClearSendList();
    void slotClearDraftList();
    void slotSetEmailAllReaded();

private:
    // A run of the session's mail sync, through the model of the moment (none: nothing).
    static void startMailSync();
    static void onContactListFetched(const ActInBoxGetContactListRsp& rsp, void* context);
    void clearBoxToDeleted(int box);
    void clearBoxCompletely(int box, bool complete, const QString& failureTitle);

    UserStoreSource& m_stores;
    QPointer<EmailContactsWin> m_manageWin;
    QPointer<EmailContactsWin> m_findWin;
    DirectoryLookup* m_directory = nullptr;
    SyncInBoxManager* m_mailSync = nullptr;
    QPointer<EMailDetailSubPage> m_detailWin;
    QMap<QString, EmailAddContact*> m_addContactMap;
    // What the web views it makes are given.
    WebViewDeps m_webViews;
};
