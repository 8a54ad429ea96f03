#pragma once
// One tab of the mail detail window: the local detail page showing one mail, whose detail comes
// from the store or the server and whose body goes through the mail allow-list first.

#include <QString>

#include "mail/client/EmailWebview.h"

class DirectoryLookup;

class EMailDetailPageItem : public EmailWebview {
    Q_OBJECT
public:
    // The detail comes from `stores` when it is there; its colleagues are named from `directory`
    // (null: none). Both outlive the page.
    EMailDetailPageItem(const WebViewDeps& deps, UserStoreSource& stores, DirectoryLookup* directory,
                        QWidget* parent = nullptr);
    ~EMailDetailPageItem() override;

    void setMailId(const QString& id) { m_mailId = id; }
    QString mailId() const { return m_mailId; }
    void setMailTitle(const QString& title) { m_mailTitle = title; }
    QString mailTitle() const { return m_mailTitle; }

    void loadEmailDetail();
    // The detail as the page gets it: the body cut to the mail allow-list. Any thread.
    static QString pageDetail(const QString& detail);
    // The page's address: the user id, never the session token.
    static QString pageUrl();

public slots:
    void slotGetEmailDetail(QString detail);

private:
    DirectoryLookup* m_directory = nullptr;
    QString m_mailId;
    QString m_mailTitle;
};
