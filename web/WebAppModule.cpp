/*
 * Builds the addresses of the web applications' pages and opens them in top-level windows, which
 * it tracks in two tables. openAppWindow() finds a unique window by the MD5 of its whole address;
 * openAppDetailTab() finds a tab window by its application type. A tracked window stays in its
 * table until its sigWinClosed reaches the matching slot, which removes the entry and then
 * schedules the deletion. Windows that are not unique are in neither table and delete themselves
 * on closing.
 */
#include "web/WebAppModule.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include "api/ApiUrls.h"
#include "app/CommonHelpers.h"
#include "app/SessionValues.h"
#include "web/AppComWin.h"
#include "web/AppDetailTabWin.h"

namespace {
// The module that instance() returns; null while none is registered.
WebAppModule* g_module = nullptr;
} // namespace

WebAppModule::WebAppModule(const WebViewDeps& deps, QObject* parent) : QObject(parent), m_webViews(deps) {
    // The first module stays the registered one: a second made during its life works, but
    // instance() does not return it.
    if (!g_module)
        g_module = this;
}

WebAppModule::~WebAppModule() {
    // The end of a second module leaves the registered one in place. When the registered one ends,
    // no other living module moves up.
    if (g_module == this)
        g_module = nullptr;
}

WebAppModule* WebAppModule::instance() { return g_module; }

// Pairs are added with "&", which relies on appendCommonQuery() having opened the query. Values
// are percent-encoded but names are not: the pair project_id, "a&b" becomes "&project_id=a%26b".
QString WebAppModule::pageAddress(const QString& page, const QList<QPair<QString, QString>>& pairs) {
    QString url = getApiBaseUrl(0) + QStringLiteral("qtask/") + page + appendCommonQuery();
    for (const auto& pair : pairs)
        url += QLatin1Char('&') + pair.first + QLatin1Char('=') +
               QString::fromLatin1(QUrl::toPercentEncoding(pair.second));
    return url;
}

// Gives an empty string for a type without a case here, such as WebAppDashboard, whose address
// openDashboard() builds itself.
QString WebAppModule::workPageAddress(int appType) {
    const QString user = apiUserId();
    switch (appType) {
    case WebAppPost:
        return pageAddress(QStringLiteral("face/modules/post/index.html"),
                           {{QStringLiteral("userID"), user}});
    case WebAppProject:
        return pageAddress(QStringLiteral("html/quorvaneQT/project/list.html"),
                           {{QStringLiteral("userID"), user}});
    case WebAppReport:
        return pageAddress(QStringLiteral("face/modules/report/index.html"),
                           {{QStringLiteral("userID"), user}});
    case WebAppFinance:
        return pageAddress(QStringLiteral("face/modules/finance/index.html"),
                           {{QStringLiteral("userID"), user}});
    case WebAppHr:
        return pageAddress(QStringLiteral("face/modules/hr/index.html"), {{QStringLiteral("userID"), user}});
    // On this page "user_id" carries the account id and "user_uuid" the value of apiUserId(); on
    // the document centre's page "user_id" carries the latter.
    case WebAppAdmin:
        // Its password is posted apart (adminPageForm).
        return pageAddress(QStringLiteral("admin/index.html"),
                           {{QStringLiteral("is_first"), QStringLiteral("2")},
                            {QStringLiteral("user_id"), getAccountId()},
                            {QStringLiteral("comp_name"), getCompanyName()},
                            {QStringLiteral("comp_id"), getCompanyId()},
                            {QStringLiteral("user_uuid"), user}});
    case WebAppDocCenter:
        return pageAddress(QStringLiteral("html/quorvaneQT/document_center/list.html"),
                           {{QStringLiteral("user_id"), user}});
    case WebAppKpi:
        return pageAddress(QStringLiteral("html/quorvaneQT/kpi/list.html"),
                           {{QStringLiteral("userID"), user}});
    case WebAppCrm:
        // A fragment ends the query, so it must follow everything pageAddress() appends.
        return pageAddress(QStringLiteral("face/modules/crm/index.html"), {}) + QStringLiteral("#custom");
    default:
        return QString();
    }
}

QByteArray WebAppModule::adminPageForm(const QString& address) {
    const QUrl target(address);
    const QUrl api(getApiBaseUrl(0));
    if (target.host().isEmpty() || target.scheme() != api.scheme() || target.host() != api.host() ||
        target.port() != api.port())
        return QByteArray();
    // Encoding keeps the password in one form field: "p&1" is sent as "p%261".
    return "password=" + QUrl::toPercentEncoding(getUserPassword());
}

QString WebAppModule::windowKey(const QString& address) { return md5Hex(address); }

// When a unique window for the address is already open, it is brought forward and returned:
// appType and title are then ignored, but winState is applied again. A window that is not unique
// deletes itself on closing, so its pointer must not be kept beyond that.
AppComWin* WebAppModule::openAppWindow(int appType, const QString& address, const QString& title, bool unique,
                                       const QString& winState) {
    const QString key = windowKey(address);
    if (unique) {
        if (AppComWin* win = m_appWindows.value(key)) {
            // show() would leave a minimized window minimized.
            if (win->isMinimized())
                win->showNormal();
            else
                win->show();
            win->raise();
            win->activateWindow();
            applyWinState(win, winState);
            return win;
        }
    }
    auto* win = new AppComWin(appType, key, address, title, m_webViews, nullptr);
    if (unique) {
        // No WA_DeleteOnClose here: the slot deletes the window after taking it out of the table,
        // so the table keeps no dangling pointer.
        connect(win, &AppComWin::sigWinClosed, this, &WebAppModule::slotComWinClosed);
        m_appWindows.insert(key, win);
    } else {
        win->setAttribute(Qt::WA_DeleteOnClose);
    }
    win->show();
    applyWinState(win, winState);
    return win;
}

void WebAppModule::openDashboard() {
    AppComWin* win =
        openAppWindow(WebAppDashboard, pageAddress(QStringLiteral("face/modules/analyze/index.html"), {}),
                      QStringLiteral("仪表盘"), true, QStringLiteral("max"));
    Q_UNUSED(win)
}

AppComWin* WebAppModule::openKpiTemplateEditor() {
    const QString address = pageAddress(QStringLiteral("html/quorvaneQT/kpi/kpi_modal_ui.html"),
                                        {{QStringLiteral("userID"), getUserId()}});
    return openAppWindow(WebAppKpi, address, QStringLiteral("编辑考核模板"), true, QString());
}

// The project id is part of the address and so of the key, which gives each project its own
// window.
AppComWin* WebAppModule::openProjectDetail(const QString& projectId, const QString& title) {
    const QString address =
        pageAddress(QStringLiteral("html/quorvaneQT/project/detail.html"),
                    {{QStringLiteral("userID"), getUserId()}, {QStringLiteral("project_id"), projectId}});
    return openAppWindow(WebAppProject, address, title, true, QStringLiteral("max"));
}

// Accepts "max", "min", "fullScreen", "normal" (no change) or "W*H", percentages of the primary
// screen's available area. Empty or unreadable text leaves the window as it is.
void WebAppModule::applyWinState(QWidget* window, const QString& winState) {
    // A null window is fine here, as qobject_cast passes null through. The typed pointer matters
    // because QWidget::showMaximized() is not virtual: a version declared by ComWinWidget would
    // not be reached through a QWidget pointer.
    auto* win = qobject_cast<ComWinWidget*>(window);
    if (!window || winState.isEmpty())
        return;
    if (winState == QLatin1String("max")) {
        if (win)
            win->showMaximized();
        else
            window->showMaximized();
    } else if (winState == QLatin1String("min")) {
        window->showMinimized();
    } else if (winState == QLatin1String("fullScreen")) {
        window->showFullScreen();
    } else if (winState != QLatin1String("normal")) {
        const QStringList parts = winState.split(QLatin1Char('*'));
        if (parts.size() != 2)
            return;
        bool okW = false;
        bool okH = false;
        const double w = parts.at(0).toDouble(&okW);
        const double h = parts.at(1).toDouble(&okH);
        // Both bounds are excluded, so "100*100" changes nothing; "max" is the way to fill the
        // screen.
        if (!okW || !okH || w <= 0 || w >= 100 || h <= 0 || h >= 100)
            return;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect avail = screen->availableGeometry();
        // "50*80" on an available area of 1920 by 1040 gives 960 by 832.
        const int width = int(avail.width() * float(w / 100));
        const int height = int(avail.height() * float(h / 100));
        window->setGeometry(int((avail.width() - width) / 2.0), int((avail.height() - height) / 2.0), width,
                            height);
    }
}

// Works as the target of a signal, since sender() is null in a direct call. A window whose key has
// left the table is ignored, so a repeated signal does nothing.
void WebAppModule::slotComWinClosed() {
    auto* win = qobject_cast<AppComWin*>(sender());
    if (!win || !m_appWindows.contains(win->key()))
        return;
    m_appWindows.remove(win->key());
    // Deferred because the window is still emitting the signal that led here.
    win->deleteLater();
}

// Null when no such window is open; windows opened as not unique are never found.
AppComWin* WebAppModule::uniqueWindow(const QString& key) const { return m_appWindows.value(key); }

// One tab window serves all details of an application type. It is made and maximized on first use,
// later just restored and brought forward, and in both cases receives the detail.
AppDetailTabWin* WebAppModule::openAppDetailTab(int appType, const QString& title, const QString& detailKey) {
    AppDetailTabWin* win = m_detailTabWins.value(appType);
    if (win) {
        if (win->isMinimized())
            win->showNormal();
        win->activateWindow();
        win->raise();
    } else {
        win = new AppDetailTabWin(appType, m_webViews, nullptr);
        connect(win, &AppDetailTabWin::sigWinClosed, this, &WebAppModule::slotTabWinClosed);
        m_detailTabWins.insert(appType, win);
        win->showMaximized();
    }
    win->addDetail(detailKey, title);
    return win;
}

void WebAppModule::slotTabWinClosed() {
    auto* win = qobject_cast<AppDetailTabWin*>(sender());
    // Comparing the pointer, not just the type, keeps a late signal of an old window from removing
    // the entry of a newer one.
    if (!win || m_detailTabWins.value(win->appType()) != win)
        return;
    m_detailTabWins.remove(win->appType());
    win->deleteLater();
}
