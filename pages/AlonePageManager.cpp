#include "pages/AlonePageManager.h"

#include <QUrl>
#include <QWidget>

#include "api/ApiUrls.h"
#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "app/Qv_PublicSignal.h"
#include "app/UrlOpener.h"
#include "ui/frame/GroupReadListWindow.h"
#include "ui/frame/ProfileWindow.h"
#include "ui/frame/RichtextMessageBox.h"
#include "ui/frame/StandaloneWindow.h"
#include "ui/frame/WebViewDialog.h"
#include "web/ServiceAddress.h"

namespace {
AlonePageManager* g_alonePageManager = nullptr;

void showRaiseActivate(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
    if (w->isMinimized())
        w->QWidget::showNormal();
}

// A new window of a kind deleted on close; the registry forgets it when it goes.
QWidget* madeWidget(StandaloneWindow* w, bool made) {
    QWidget* widget = made && w ? w->windowWidget() : nullptr;
    if (widget)
        widget->setAttribute(Qt::WA_DeleteOnClose);
    return widget;
}

QString installText(const char* key, const char* fallback) {
    return InstallSettings::text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}
} // namespace

AlonePageManager::AlonePageManager(PageServices* services, WebViewMaker webViewMaker, QObject* parent)
    : QObject(parent), m_services(services), m_webViewMaker(std::move(webViewMaker)) {
    g_alonePageManager = this;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigAttachFileDownFinish, this,
                &AlonePageManager::slotAttachFileDownFinish);
}

AlonePageManager::~AlonePageManager() {
    if (g_alonePageManager == this)
        g_alonePageManager = nullptr;
    for (QWidget* w : {m_about.data(), m_serviceTerms.data()})
        if (w)
            w->deleteLater();
    // Their answers find no manager (each holds a guarded pointer); a server deletion still
    // running is dropped with its action.
    for (QMap<QString, RunningRequest>* map : {&m_taskFetches, &m_memberFetches, &m_deletions})
        for (RunningRequest& request : *map)
            request.release();
}

AlonePageManager* AlonePageManager::instance() { return g_alonePageManager; }

int AlonePageManager::heldCount(const QString& kind) const {
    using K = StandaloneWindowKind;
    const QMap<QString, K> windows{
        {QStringLiteral("proInfo"), K::Profile},
        {QStringLiteral("setHeadImg"), K::HeadImage},
        {QStringLiteral("history"), K::ChatHistory},
        {QStringLiteral("cultureWallSearch"), K::CultureWallSearch},
        {QStringLiteral("presidentWishes"), K::CultureWishes},
        {QStringLiteral("advice"), K::Advice},
        {QStringLiteral("separationMgr"), K::SeparationManager},
        {QStringLiteral("groupUnreadList"), K::GroupReadList},
        {QStringLiteral("smsPrompt"), K::SmsPrompt},
        {QStringLiteral("newTasks"), K::NewTask},
        {QStringLiteral("posts"), K::NewPost},
        {QStringLiteral("circles"), K::NewCircle},
        {QStringLiteral("otherPersons"), K::PersonCard},
        {QStringLiteral("planEndDates"), K::ChangePlanEndDate},
        {QStringLiteral("transfers"), K::TaskTransfer},
        {QStringLiteral("modifies"), K::TaskModify},
        {QStringLiteral("changeParents"), K::ChangeParentTask},
        {QStringLiteral("taskGroups"), K::TaskDiscussionGroup},
        {QStringLiteral("clones"), K::CloneTask},
        {QStringLiteral("memberChanges"), K::TaskMembers},
        {QStringLiteral("taskTargets"), K::TaskTargets},
    };
    if (windows.contains(kind))
        return m_windows.count(windows.value(kind));
    const QMap<QString, int> counts{
        {QStringLiteral("about"), m_about ? 1 : 0},
        {QStringLiteral("serviceTerms"), m_serviceTerms ? 1 : 0},
        {QStringLiteral("taskFetches"), int(m_taskFetches.size())},
        {QStringLiteral("memberFetches"), int(m_memberFetches.size())},
        {QStringLiteral("deletions"), int(m_deletions.size())},
    };
    return counts.value(kind, -1);
}

StandaloneWindow* AlonePageManager::openWindow(StandaloneWindowKind kind, const QString& id, bool* made) {
    StandaloneWindowRequest request;
    request.key = StandaloneWindowKey(kind, id);
    return m_windows.open(request, made);
}

void AlonePageManager::showProinfoPage() {
    bool made = false;
    StandaloneWindow* window = openWindow(StandaloneWindowKind::Profile, QString(), &made);
    if (QWidget* w = madeWidget(window, made))
        w->show();
}

void AlonePageManager::showProinfoPageSetOption(int type) {
    showProinfoPage();
    if (auto* profile =
            dynamic_cast<ProfileWindow*>(m_windows.find(StandaloneWindowKey(StandaloneWindowKind::Profile))))
        profile->setCurrentPage(type);
}

void AlonePageManager::showSetHeadImgWidget() {
    bool made = false;
    StandaloneWindow* window = openWindow(StandaloneWindowKind::HeadImage, QString(), &made);
    if (QWidget* w = madeWidget(window, made)) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void AlonePageManager::showCultureWallSearchWin(const QString& keyword) {
    Q_UNUSED(keyword)
    bool made = false;
    StandaloneWindow* window = openWindow(StandaloneWindowKind::CultureWallSearch, QString(), &made);
    if (QWidget* w = madeWidget(window, made)) {
        w->setStyleSheet(QStringLiteral("QWebView#webview{background-color:rgb(255,255,255);}"));
        w->show();
    }
}

QString AlonePageManager::aboutHtml() {
    const QString link = QStringLiteral("<a style=\"color:#0000ff;font-size:12px;font-weight:bold;"
                                        "text-decoration:underline;\" href=\"%1\">%2</a>");
    const QString span = QStringLiteral("<span style=\"font-size:12px;font-family:'微软雅黑';\">%1</span>");
    const QString line = QStringLiteral("<p style=\"margin:0px;%1\">%2</p>");
    const QString first3 = QStringLiteral("margin-bottom:3px;");
    const QString site = installText("about/site", "https://www.quorvane.example");
    const QString mail = installText("about/mail", "service@quorvane.example");
    QStringList lines;
    lines << line.arg(first3,
                      span.arg(QStringLiteral("版 本 号：V%1 Beta版").arg(readAppVersion().toHtmlEscaped())))
          << line.arg(first3, span.arg(installText("about/company", "阔文软件有限公司").toHtmlEscaped()))
          << line.arg(first3, span.arg(installText("about/rights", "版权所有 保留一切权利").toHtmlEscaped()))
          << line.arg(QString(), span.arg(QStringLiteral("地址：") +
                                          installText("about/address", "示例市示例路1号").toHtmlEscaped()))
          << line.arg(QString(), span.arg(QStringLiteral("客服电话：") +
                                          installText("about/phone", "400-000-0000").toHtmlEscaped()))
          << line.arg(QString(),
                      span.arg(QStringLiteral("客服邮箱：")) +
                          link.arg(QStringLiteral("mailto:") + mail.toHtmlEscaped(), mail.toHtmlEscaped()))
          << line.arg(QString(), span.arg(QStringLiteral("阔文官网：")) +
                                     link.arg(site.toHtmlEscaped(), site.toHtmlEscaped()))
          << line.arg(QString(), span.arg(QStringLiteral("服务协议：")) +
                                     link.arg(installText("about/agreement",
                                                          "https://www.quorvane.example/agreement.html")
                                                  .toHtmlEscaped(),
                                              QStringLiteral("立即查看")));
    return QStringLiteral(
               "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
               "</head><body>") +
           lines.join(QString()) + QStringLiteral("</body></html>");
}

void AlonePageManager::showAboutWin() {
    if (m_about) {
        showRaiseActivate(m_about);
        return;
    }
    m_about = new RichtextMessageBox(QStringLiteral("关于阔文软件"), aboutHtml(), nullptr, 390, 270);
    m_about->setAttribute(Qt::WA_DeleteOnClose);
    m_about->show();
}

void AlonePageManager::showServiceTerms(const QString& url) {
    // The dialog is for the service's terms page alone; any other address goes to the desktop's
    // browser, as every foreign page does: another site's, and the service's other addresses,
    // which hand back what users uploaded. The page is one of ours, so its view lets no redirect
    // or link lead elsewhere.
    if (!ServiceAddress::isService(url) ||
        !ServiceAddress::isPage(QUrl(url), apiUrls().serviceTermsPageUrl)) {
        UrlOpener::openWebLink(url);
        return;
    }
    if (m_serviceTerms) {
        showRaiseActivate(m_serviceTerms);
        return;
    }
    auto* dialog = new WebViewDialog(m_webViewMaker ? m_webViewMaker() : nullptr);
    m_serviceTerms = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->loadUrl(url);
    dialog->resize(600, 527);
    dialog->setWinTitle(QStringLiteral("阔文服务条款"));
    dialog->show();
}

void AlonePageManager::showAdviceWin() {
    bool made = false;
    StandaloneWindow* window = openWindow(StandaloneWindowKind::Advice, QString(), &made);
    if (QWidget* w = madeWidget(window, made))
        w->show();
}

// The wishes controller opens its window itself.
void AlonePageManager::showPresidentWishes() { openWindow(StandaloneWindowKind::CultureWishes); }

void AlonePageManager::showSeparationMgr() {
    bool made = false;
    StandaloneWindow* w = openWindow(StandaloneWindowKind::SeparationManager, QString(), &made);
    if (made && w->windowWidget())
        w->windowWidget()->show();
}

void AlonePageManager::showSmsPrompt() {
    bool made = false;
    StandaloneWindow* window = openWindow(StandaloneWindowKind::SmsPrompt, QString(), &made);
    if (QWidget* w = madeWidget(window, made))
        w->show();
}

void AlonePageManager::showGroupMsgUnreadList(const QString& msgId, const QString& chatObjId, int chatType) {
    // The list is asked before it is raised: it shows itself once the lists are in.
    const StandaloneWindowKey key(StandaloneWindowKind::GroupReadList);
    StandaloneWindow* w = m_windows.find(key);
    const bool made = !w;
    if (made) {
        StandaloneWindowRequest request;
        request.key = key;
        w = m_windows.openAnother(request);
    }
    auto* list = dynamic_cast<GroupReadListWindow*>(w);
    if (!list)
        return;
    list->showReaders(msgId, chatObjId, chatType);
    list->raiseWindow();
}

void AlonePageManager::showOtherPersonInfo(const QString& userId) {
    bool made = false;
    StandaloneWindow* card = openWindow(StandaloneWindowKind::PersonCard, userId, &made);
    if (made && card->windowWidget())
        card->windowWidget()->show();
}

void AlonePageManager::showCreatePost(int kind) {
    StandaloneWindowRequest request;
    request.key = StandaloneWindowKey(StandaloneWindowKind::NewPost);
    request.number = kind;
    StandaloneWindow* post = m_windows.openAnother(request);
    if (!post)
        return;
    connect(post->windowNotifier(), &StandaloneWindowNotifier::contentChanged, this,
            &AlonePageManager::sigrefreshPostPage);
    if (QWidget* w = post->windowWidget())
        w->show();
}

void AlonePageManager::showCreateColleagueCircle(int kind) {
    StandaloneWindowRequest request;
    request.key = StandaloneWindowKey(StandaloneWindowKind::NewCircle);
    request.number = kind;
    StandaloneWindow* circle = m_windows.openAnother(request);
    if (!circle)
        return;
    connect(circle->windowNotifier(), &StandaloneWindowNotifier::contentChanged, this,
            &AlonePageManager::sigrefreshPostPage);
    if (QWidget* w = circle->windowWidget()) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
}

void AlonePageManager::changeUserLogin() {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigChangeUserLogin();
}

void AlonePageManager::openGuidePlat() {
    UrlOpener::openUrl(QUrl(installText("about/blog", "https://blog.quorvane.example")));
}
