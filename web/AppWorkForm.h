#pragma once
// The work-area page of one web application. The page is loaded again each time its module is
// chosen, so while another module is shown its view is let go (when nothing started from it still
// runs) and made anew at the next load: a signed-in user who has looked at every module does not
// keep every application's page. The system management page is loaded once and always kept.

#include <QString>
#include <QWidget>

#include "web/EWebAppType.h"
#include "web/WebViewDeps.h"
#include "web/WorkAppPage.h"

class AppWebview;

class AppWorkForm : public WorkAppPage {
    Q_OBJECT
public:
    // `deps` outlive the form; each view made anew is given them.
    AppWorkForm(int appType, const WebViewDeps& deps, QWidget* parent = nullptr);

    void loadAppPage() override;
    // Null while the page is let go.
    AppWebview* view() const { return m_webview; }

public slots:
    void slotRefreshPreviewWithFunction(EWebAppType appType, QString funName);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void makeView();
    void releaseHiddenView();

    int m_appType;
    WebViewDeps m_webViews;
    AppWebview* m_webview = nullptr;
};
