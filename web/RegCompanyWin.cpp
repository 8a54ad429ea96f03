/*
 * Hosts the registration view in a window of fixed size and turns the view's sigLoginAfterReg into
 * a stored account id and a close. A close by the user takes the same path through closeEvent(),
 * so a listener of sigWinClosed tells the two apart by accountId(), which is then empty.
 */
#include "web/RegCompanyWin.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "api/ApiUrls.h"
#include "web/PageRequestDispatcher.h"
#include "web/RegCompanyWebView.h"

RegCompanyWin::RegCompanyWin(const WebViewDeps& deps, QWidget* parent)
    : ComWidget(parent), m_layout(new QVBoxLayout), m_view(new RegCompanyWebView(deps, nullptr)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_view);
    centralWidget()->setLayout(m_layout);
    setWinTitle(QStringLiteral("注册新企业"));
    setFixedSize(clampToScreen(429, 449));
    // Connected before the page is loaded, so no report of the page can come too early.
    connect(m_view->htmlJs(), &PageRequestDispatcher::sigLoginAfterReg, this,
            &RegCompanyWin::slotLoginAfterReg);
    m_view->loadUrl(apiUrls().regCompanyPageUrl + appendCommonQuery());
    setMaxButtonVisible(false);
}

void RegCompanyWin::slotLoginAfterReg(QString id, QString password) {
    Q_UNUSED(password)
    m_accountId = id;
    // The id must be set before this call: close() runs closeEvent(), and so sigWinClosed, before
    // it returns.
    close();
}

void RegCompanyWin::closeEvent(QCloseEvent* event) {
    emit sigWinClosed();
    ComWidget::closeEvent(event);
}
