#include "pages/AlonePageManager.h"

#include <QMetaObject>
#include <QUrl>
#include <QWidget>

#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/InstallSettings.h"
#include "api/ActBase.h"
#include "app/Qv_PublicSignal.h"
#include "pages/PagesFactory.h"
#include "pages/UrlOpener.h"
#include "ui/frame/RichtextMessageBox.h"
#include "ui/frame/WebViewDialog.h"

namespace {
AlonePageManager* g_instance = nullptr;

// The frame restore of the frameless window base is its showNormal slot; calling it by name
// reaches the derived slot where there is one.
void frameRestore(QWidget* w) { PagesFactory::logFailedCall(QMetaObject::invokeMethod(w, "showNormal"), "showNormal"); }

void restoreIfMinimised(QWidget* w, bool frame)
{
    if (!w->isMinimized())
        return;
    if (frame)
        frameRestore(w);
    else
        w->QWidget::showNormal();
}

void showRaiseActivate(QWidget* w, bool frameRestoreWhenMinimised)
{
    w->show();
    w->raise();
    w->activateWindow();
    restoreIfMinimised(w, frameRestoreWhenMinimised);
}

// "Frame restore if minimised, else show; activate; raise."
void restoreOrShowActivateRaise(QWidget* w, bool frame)
{
    if (w->isMinimized())
        restoreIfMinimised(w, frame);
    else
        w->show();
    w->activateWindow();
    w->raise();
}

QString installText(const char* key, const char* fallback)
{
    return InstallSettings::text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

template <typename T>
void disposeAll(QList<T*>& list)
{
    for (T* o : qAsConst(list))
        if (o)
            o->deleteLater();
    list.clear();
}
} // namespace

AlonePageManager::AlonePageManager(QObject* parent)
    : QObject(parent)
{
    g_instance = this;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        connect(hub, &Qv_PublicSignal::sigAttachFileDownFinish, this, &AlonePageManager::slotAttachFileDownFinish);
}

AlonePageManager::~AlonePageManager()
{
    if (g_instance == this)
        g_instance = nullptr;
    for (QWidget* w : {m_proInfo.data(), m_setHeadImg.data(), m_messageManager.data(), m_cultureWallSearch.data(),
                       m_about.data(), m_serviceTerms.data(), m_advice.data(), m_separationMgr.data(),
                       m_groupUnreadList.data(), m_smsPrompt.data()})
        if (w)
            w->deleteLater();
    if (m_presidentWishes)
        m_presidentWishes->deleteLater();
    disposeAll(m_newTasks);
    disposeAll(m_posts);
    disposeAll(m_circles);
    disposeAll(m_otherPersons);
    disposeAll(m_planEndDates);
    disposeAll(m_transfers);
    disposeAll(m_modifies);
    disposeAll(m_changeParents);
    for (QMap<QString, QObject*>* map : {&m_taskFetches, &m_taskGroups, &m_memberFetches})
        for (QObject* o : qAsConst(*map))
            if (o)
                o->deleteLater();
    for (QObject* o : qAsConst(m_deletions)) {
        if (!o)
            continue;
        if (auto* action = qobject_cast<ActBase*>(o))
            action->cancel();
        o->deleteLater();
    }
}

AlonePageManager* AlonePageManager::instance() { return g_instance; }

int AlonePageManager::heldCount(const QString& kind) const
{
    const QMap<QString, int> counts{
        {QStringLiteral("proInfo"), m_proInfo ? 1 : 0},
        {QStringLiteral("setHeadImg"), m_setHeadImg ? 1 : 0},
        {QStringLiteral("history"), m_messageManager ? 1 : 0},
        {QStringLiteral("cultureWallSearch"), m_cultureWallSearch ? 1 : 0},
        {QStringLiteral("about"), m_about ? 1 : 0},
        {QStringLiteral("presidentWishes"), m_presidentWishes ? 1 : 0},
        {QStringLiteral("serviceTerms"), m_serviceTerms ? 1 : 0},
        {QStringLiteral("advice"), m_advice ? 1 : 0},
        {QStringLiteral("separationMgr"), m_separationMgr ? 1 : 0},
        {QStringLiteral("groupUnreadList"), m_groupUnreadList ? 1 : 0},
        {QStringLiteral("smsPrompt"), m_smsPrompt ? 1 : 0},
        {QStringLiteral("newTasks"), int(m_newTasks.size())},
        {QStringLiteral("posts"), int(m_posts.size())},
        {QStringLiteral("circles"), int(m_circles.size())},
        {QStringLiteral("otherPersons"), int(m_otherPersons.size())},
        {QStringLiteral("planEndDates"), int(m_planEndDates.size())},
        {QStringLiteral("transfers"), int(m_transfers.size())},
        {QStringLiteral("modifies"), int(m_modifies.size())},
        {QStringLiteral("changeParents"), int(m_changeParents.size())},
        {QStringLiteral("taskFetches"), int(m_taskFetches.size())},
        {QStringLiteral("taskGroups"), int(m_taskGroups.size())},
        {QStringLiteral("memberFetches"), int(m_memberFetches.size())},
        {QStringLiteral("deletions"), int(m_deletions.size())},
    };
    return counts.value(kind, -1);
}

void AlonePageManager::showProinfoPage()
{
    if (m_proInfo) {
        showRaiseActivate(m_proInfo, true);
        return;
    }
    const auto& make = PagesFactory::instance().personalInformation;
    if (!make)
        return PagesFactory::logMissing("personalInformation");
    m_proInfo = make();
    m_proInfo->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_proInfo, SIGNAL(destroyed()), this, SLOT(closeProInfo()));
    m_proInfo->show();
}

void AlonePageManager::showProinfoPageSetOption(int type)
{
    showProinfoPage();
    if (m_proInfo)
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(m_proInfo, "setCurrentPage", Q_ARG(int, type)), "setCurrentPage");
}

void AlonePageManager::closeProInfo() { m_proInfo = nullptr; }

void AlonePageManager::showSetHeadImgWidget()
{
    if (!m_setHeadImg) {
        const auto& make = PagesFactory::instance().setHeadImage;
        if (!make)
            return PagesFactory::logMissing("setHeadImage");
        m_setHeadImg = make();
        m_setHeadImg->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_setHeadImg, SIGNAL(destroyed()), this, SLOT(closeSetHeadImgWgt()));
    }
    m_setHeadImg->show();
    m_setHeadImg->raise();
    m_setHeadImg->activateWindow();
}

void AlonePageManager::closeSetHeadImgWgt() { m_setHeadImg = nullptr; }

void AlonePageManager::showCultureWallSearchWin(const QString& keyword)
{
    Q_UNUSED(keyword)
    if (m_cultureWallSearch) {
        restoreOrShowActivateRaise(m_cultureWallSearch, true);
        return;
    }
    const auto& make = PagesFactory::instance().cultureWallSearch;
    if (!make)
        return PagesFactory::logMissing("cultureWallSearch");
    m_cultureWallSearch = make();
    m_cultureWallSearch->setAttribute(Qt::WA_DeleteOnClose);
    m_cultureWallSearch->setStyleSheet(QStringLiteral("QWebView#webview{background-color:rgb(255,255,255);}"));
    connect(m_cultureWallSearch, SIGNAL(destroyed()), this, SLOT(slotPostSearchWinDestroyed()));
    m_cultureWallSearch->show();
}

void AlonePageManager::slotPostSearchWinDestroyed() { m_cultureWallSearch = nullptr; }

QString AlonePageManager::aboutHtml()
{
    const QString link = QStringLiteral("<a style=\"color:#0000ff;font-size:12px;font-weight:bold;"
                                        "text-decoration:underline;\" href=\"%1\">%2</a>");
    const QString span = QStringLiteral("<span style=\"font-size:12px;font-family:'微软雅黑';\">%1</span>");
    const QString line = QStringLiteral("<p style=\"margin:0px;%1\">%2</p>");
    const QString first3 = QStringLiteral("margin-bottom:3px;");
    const QString site = installText("about/site", "https://www.quorvane.example");
    const QString mail = installText("about/mail", "service@quorvane.example");
    QStringList lines;
    lines << line.arg(first3, span.arg(QStringLiteral("版 本 号：V%1 Beta版").arg(readAppVersion().toHtmlEscaped())))
          << line.arg(first3, span.arg(installText("about/company", "阔文软件有限公司").toHtmlEscaped()))
          << line.arg(first3, span.arg(installText("about/rights", "版权所有 保留一切权利").toHtmlEscaped()))
          << line.arg(QString(), span.arg(QStringLiteral("地址：") + installText("about/address", "示例市示例路1号").toHtmlEscaped()))
          << line.arg(QString(), span.arg(QStringLiteral("客服电话：") + installText("about/phone", "400-000-0000").toHtmlEscaped()))
          << line.arg(QString(), span.arg(QStringLiteral("客服邮箱：")) + link.arg(QStringLiteral("mailto:") + mail.toHtmlEscaped(), mail.toHtmlEscaped()))
          << line.arg(QString(), span.arg(QStringLiteral("阔文官网：")) + link.arg(site.toHtmlEscaped(), site.toHtmlEscaped()))
          << line.arg(QString(), span.arg(QStringLiteral("服务协议："))
                                     + link.arg(installText("about/agreement", "https://www.quorvane.example/agreement.html").toHtmlEscaped(),
                                                QStringLiteral("立即查看")));
    return QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                          "</head><body>")
        + lines.join(QString()) + QStringLiteral("</body></html>");
}

void AlonePageManager::showAboutWin()
{
    if (m_about) {
        showRaiseActivate(m_about, false);
        return;
    }
    m_about = new RichtextMessageBox(QStringLiteral("关于阔文软件"), aboutHtml(), nullptr, 390, 270);
    m_about->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_about, SIGNAL(destroyed()), this, SLOT(slotAppIntroduceWinDestroyed()));
    m_about->show();
}

void AlonePageManager::slotAppIntroduceWinDestroyed() { m_about = nullptr; }

void AlonePageManager::showServiceTerms(const QString& url)
{
    if (m_serviceTerms) {
        showRaiseActivate(m_serviceTerms, false);
        return;
    }
    auto* dialog = new WebViewDialog(nullptr);
    m_serviceTerms = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, SIGNAL(destroyed()), this, SLOT(slotServiceTermWinDestroyed()));
    dialog->loadUrl(url);
    dialog->resize(600, 527);
    dialog->setWinTitle(QStringLiteral("阔文服务条款"));
    dialog->show();
}

void AlonePageManager::slotServiceTermWinDestroyed() { m_serviceTerms = nullptr; }

void AlonePageManager::showAdviceWin()
{
    if (m_advice) {
        showRaiseActivate(m_advice, true);
        return;
    }
    const auto& make = PagesFactory::instance().advice;
    if (!make)
        return PagesFactory::logMissing("advice");
    m_advice = make();
    m_advice->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_advice, SIGNAL(destroyed()), this, SLOT(slotAdviceWinDestroyed()));
    m_advice->show();
}

void AlonePageManager::slotAdviceWinDestroyed() { m_advice = nullptr; }

void AlonePageManager::showPresidentWishes()
{
    if (m_presidentWishes) {
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(m_presidentWishes, "raiseWindow"), "raiseWindow");
        return;
    }
    const auto& make = PagesFactory::instance().presidentWishes;
    if (!make)
        return PagesFactory::logMissing("presidentWishes");
    m_presidentWishes = make();
    connect(m_presidentWishes, SIGNAL(sig_finished()), this, SLOT(slotClosePreWishWin()));
}

void AlonePageManager::slotClosePreWishWin()
{
    if (m_presidentWishes)
        m_presidentWishes->deleteLater();
    m_presidentWishes = nullptr;
}

void AlonePageManager::showSeparationMgr()
{
    if (m_separationMgr) {
        restoreOrShowActivateRaise(m_separationMgr, true);
        return;
    }
    const auto& make = PagesFactory::instance().separationMgr;
    if (!make)
        return PagesFactory::logMissing("separationMgr");
    m_separationMgr = make();
    connect(m_separationMgr, SIGNAL(sigDel()), this, SLOT(slotSeparationMgrWidgetDel()));
    m_separationMgr->show();
}

void AlonePageManager::slotSeparationMgrWidgetDel()
{
    if (m_separationMgr)
        m_separationMgr->deleteLater();
    m_separationMgr = nullptr;
}

void AlonePageManager::showSmsPrompt()
{
    if (m_smsPrompt) {
        restoreOrShowActivateRaise(m_smsPrompt, false);
        return;
    }
    const auto& make = PagesFactory::instance().smsPrompt;
    if (!make)
        return PagesFactory::logMissing("smsPrompt");
    m_smsPrompt = make();
    m_smsPrompt->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_smsPrompt, SIGNAL(destroyed()), this, SLOT(slotSmsPromptWinDestroyed()));
    m_smsPrompt->show();
}

void AlonePageManager::slotSmsPromptWinDestroyed() { m_smsPrompt = nullptr; }

void AlonePageManager::showGroupMsgUnreadList(const QString& msgId, const QString& chatObjId, int chatType)
{
    if (!m_groupUnreadList) {
        const auto& make = PagesFactory::instance().groupMsgUnreadList;
        if (!make)
            return PagesFactory::logMissing("groupMsgUnreadList");
        m_groupUnreadList = make();
    }
    if (const auto& query = PagesFactory::instance().queryGroupMsgUnread)
        query(m_groupUnreadList, msgId, chatObjId, chatType);
    else
        PagesFactory::logMissing("queryGroupMsgUnread");
    m_groupUnreadList->activateWindow();
    m_groupUnreadList->raise();
    restoreIfMinimised(m_groupUnreadList, true);
}

void AlonePageManager::showOtherPersonInfo(const QString& userId)
{
    for (QWidget* card : qAsConst(m_otherPersons)) {
        QString id;
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(card, "userId", Q_RETURN_ARG(QString, id)), "userId");
        if (id == userId) {
            card->raise();
            card->activateWindow();
            card->show();
            return;
        }
    }
    const auto& make = PagesFactory::instance().otherPersonInfo;
    if (!make)
        return PagesFactory::logMissing("otherPersonInfo");
    QWidget* card = make(userId);
    connect(card, SIGNAL(sigCloseOtherPersonInfoWidget(QString)), this, SLOT(slotCloseOtherPersonInfoWgt(QString)));
    card->show();
    m_otherPersons.append(card);
}

void AlonePageManager::slotCloseOtherPersonInfoWgt(QString uId)
{
    const QList<QWidget*> cards = m_otherPersons;
    for (QWidget* card : cards) {
        QString id;
        PagesFactory::logFailedCall(QMetaObject::invokeMethod(card, "userId", Q_RETURN_ARG(QString, id)), "userId");
        if (id == uId) {
            card->deleteLater();
            m_otherPersons.removeOne(card);
            return;
        }
    }
}

void AlonePageManager::showCreatePost(int kind)
{
    const auto& make = PagesFactory::instance().createPost;
    if (!make)
        return PagesFactory::logMissing("createPost");
    QWidget* post = make(kind);
    connect(post, SIGNAL(newPostClose()), this, SLOT(closeCreateNewPost()));
    connect(post, SIGNAL(sigReFresh()), this, SIGNAL(sigrefreshPostPage()));
    m_posts.append(post);
    post->show();
}

void AlonePageManager::showCreateColleagueCircle(int kind)
{
    const auto& make = PagesFactory::instance().createColleagueCircle;
    if (!make)
        return PagesFactory::logMissing("createColleagueCircle");
    QWidget* circle = make(kind);
    circle->setAttribute(Qt::WA_DeleteOnClose);
    circle->show();
    connect(circle, SIGNAL(sigCloseCircleWin()), this, SLOT(closeCreateColleagueCircle()));
    connect(circle, SIGNAL(sigUpdateCircle()), this, SIGNAL(sigrefreshPostPage()));
    // A delete-on-close editor may go without its close signal; it must not stay listed.
    connect(circle, &QObject::destroyed, this, [this, circle] { m_circles.removeAll(circle); });
    m_circles.append(circle);
}

void AlonePageManager::closeCreateNewPost()
{
    auto* post = qobject_cast<QWidget*>(sender());
    if (!post || !m_posts.contains(post))
        return;
    m_posts.removeAll(post);
    post->deleteLater();
}

void AlonePageManager::closeCreateColleagueCircle()
{
    auto* circle = qobject_cast<QWidget*>(sender());
    if (!circle || !m_circles.contains(circle))
        return;
    m_circles.removeAll(circle);
    circle->deleteLater();
}

void AlonePageManager::changeUserLogin()
{
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigChangeUserLogin();
}

void AlonePageManager::openGuidePlat()
{
    UrlOpener::openUrl(QUrl(installText("about/blog", "https://blog.quorvane.example")));
}
