#pragma once
// The web view of the mail pages (the mail box list and each detail tab). The page's requests
// first go to the base view; the mail names are dispatched here to the controller, the stores,
// the server actions and the task window, or become signals for the mail box page. A mail body
// is shown only in a sandboxed child frame of the page: it runs no script, and its network
// access is refused until the user asks for its pictures (MailPageNetworkAccess); its links
// follow the base view's rules for links.

#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "mail/client/MailCut.h"
#include "web/BaseWebView.h"

class MailBodyShelf;
class MailPageNetworkAccess;
class MailWindowOps;
class QMenu;
class UserStoreSource;

class EmailWebview : public BaseWebView {
    Q_OBJECT
public:
    // The page's requests work on the mail stores of `stores`; "转为任务" opens its windows
    // through `windows` (none: skipped). Both outlive the view.
    EmailWebview(const WebViewDeps& deps, UserStoreSource& stores, MailWindowOps* windows = nullptr,
                 QWidget* parent = nullptr);
    ~EmailWebview() override;

    MailPageNetworkAccess* mailAccess() const { return m_access; }
    // The large cut bodies the page reads as "mailbodies".
    MailBodyShelf* bodyShelf() const { return m_shelf; }
    QStringList mailApiNames() const { return m_apiNameMap.keys(); }

    void addRightMenuItems(const QVariantMap& item, QMenu* menu);
    void applyOptimizedOperation(const QString& mailId, const QString& type);
    void saveImageAs(const QString& src);
    void copyImage(const QString& src);

    // The last menu built for "right_menu_general", kept while it is open; tests build it
    // without running it.
    void setMenuRunning(bool run) { m_runMenus = run; }
    QMenu* lastMenu() const { return m_lastMenu; }

    // A file name of an attachment or picture that stays inside the chosen folder.
    static QString safeFileName(const QString& name);

signals:
    void sigEmailSwitchTab(QString type, QString table, int total);
    void sigEmailScrollOccur(int total);
    void sigUpdateMailListFocus(QString id);
    void sigMailSync();

public slots:
    bool notify(QString str) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    UserStoreSource& stores() const { return m_stores; }

private:
    void initApiNameMap();
    void showRightMenu(const QVariantList& items);
    bool handleMailRequest(int code, const QVariantMap& params, const QVariant& rawParams);
    void onLinkClicked(const QUrl& url);
    // The body a page request names: its shelf key ("body") or the text it carries ("content").
    MailCut pageBody(const QVariantMap& p) const;

    UserStoreSource& m_stores;
    QMap<QString, int> m_apiNameMap;
    MailPageNetworkAccess* m_access = nullptr;
    MailBodyShelf* m_shelf = nullptr;
    MailWindowOps* const m_windows;
    QMenu* m_lastMenu = nullptr;
    bool m_runMenus = true;
};
