#pragma once
// The window in which single mails are read, one tab per mail; it tells its owner when it closes
// with its last tab.

#include <QList>
#include <QPair>
#include <QString>

#include "ui/frame/ComWinWidget.h"
#include "web/WebViewDeps.h"

class DirectoryLookup;
class EMailDetailPageItem;
class QTabWidget;
class QVBoxLayout;
class UserStoreSource;

class EMailDetailSubPage : public ComWidget {
    Q_OBJECT
public:
    // Its pages read the mails from `stores` and name colleagues from `directory` (null: none);
    // both outlive the window.
    EMailDetailSubPage(const WebViewDeps& deps, UserStoreSource& stores, DirectoryLookup* directory,
                       QWidget* parent = nullptr);
    ~EMailDetailSubPage() override;

    void addEmailTab(const QString& mailId, const QString& title);
    QTabWidget* tabs() const { return m_tabWidget; }
    EMailDetailPageItem* pageOf(const QString& mailId) const;
    int tabCount() const { return m_mailTabs.size(); }

signals:
    void lastTabClosed();

public slots:
    void closeTab(int index, bool needCheck);
    void closeTab(int index) { closeTab(index, true); }
    void slotCloseEmail();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    UserStoreSource& m_stores;
    DirectoryLookup* m_directory = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QList<QPair<QString, EMailDetailPageItem*>> m_mailTabs;
    // What the web views it makes are given.
    WebViewDeps m_webViews;
};
