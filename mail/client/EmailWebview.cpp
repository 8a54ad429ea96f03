/*
 * Turns the JSON requests of the mail pages into work on the mail stores, the mail controller, the
 * task window and the clipboard. A request enters through notify, is offered to the base view
 * first, and is then matched by its apiName to a number that handleMailRequest switches on. Bodies
 * for an editor or a task go through MailBodyCuts, so those cases return at once and finish later
 * in a callback. The right-click menu is built here from the items the page sends, and its picture
 * entries lead to saveImageAs and copyImage. Callbacks that can outlive the view hold copies or
 * guarded pointers.
 */
#include "mail/client/EmailWebview.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QWebFrame>
#include <QWebPage>

#include <memory>

#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"
#include "mail/actions/ActInboxSetmailReaded.h"
#include "mail/client/EmailCtrlModel.h"
#include "mail/client/EmailListMenu.h"
#include "mail/client/MailBodyCuts.h"
#include "mail/client/MailBodyShelf.h"
#include "mail/client/MailPageNetworkAccess.h"
#include "mail/client/MailWindowOps.h"
#include "mail/storage/DBInbox.h"
#include "mail/storage/DBMailDraft.h"
#include "storage/UserStoreSource.h"
#include "transfer/ActFileDownload.h"
#include "ui/frame/MessageBoxes.h"
#include "web/AttachmentPaths.h"

namespace {

QString text(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toString(); }

// The box has no parent widget, so download callbacks can still show it after the view that
// started them is gone.
void showMessage(const QString& message) { execCloseBox(nullptr, EmailWebview::tr("提示"), message, 1); }

// A picture source the two image entries take: a local file, or an http(s) address.
enum class ImageSource { LocalFile, Web, Refused };

// Bounds copied web pictures at 20971520 bytes. Saving to a file uses
// MailPageNetworkAccess::kMaxPictureBytes instead.
constexpr qint64 kMaxCopiedPictureBytes = 20 * 1024 * 1024;
constexpr int kCopyTimeoutMs = 30000;

ImageSource imageSourceKind(const QUrl& url) {
    if (url.isLocalFile())
        return ImageSource::LocalFile;
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        return ImageSource::Web;
    return ImageSource::Refused;
}

} // namespace

// Both m_access and m_shelf are children of the view and go with it. The page has to be given
// m_access here, because the picture permission set by show_mail_images is kept in that object.
EmailWebview::EmailWebview(const WebViewDeps& deps, UserStoreSource& stores, MailWindowOps* windows,
                           QWidget* parent)
    : BaseWebView(deps, parent), m_stores(stores), m_windows(windows) {
    m_access = new MailPageNetworkAccess(this);
    page()->setNetworkAccessManager(m_access);
    m_shelf = new MailBodyShelf(page()->mainFrame(), this);
    // Every link of the page and its mail frames comes here instead of navigating a frame.
    page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(page(), &QWebPage::linkClicked, this, &EmailWebview::onLinkClicked);
    initApiNameMap();
}

EmailWebview::~EmailWebview() { m_apiNameMap.clear(); }

// The number of a name is its position in the list, counted from 1, and the case labels of
// handleMailRequest rely on it: "reply_email" is 2, "reply_all" 13, "show_mail_images" 17. Append
// new names at the end; one inserted in the middle would shift every later name onto a wrong case.
void EmailWebview::initApiNameMap() {
    const char* names[] = {"create_new_email",   "reply_email",       "forword_email",
                           "open_address_book",  "add_email_contact", "get_mail_list",
                           "get_pre_mail_id",    "sync_email",        "edit_draft",
                           "delete_email_draft", "transfer_task",     "email_readall",
                           "reply_all",          "edit_sended_email", "optimized_email_operation",
                           "right_menu_general", "show_mail_images"};
    // Counting starts above 0 because notify reads 0 as "not a mail request".
    int n = 0;
    for (const char* name : names)
        m_apiNameMap.insert(QString::fromLatin1(name), ++n);
}

// Ignoring the event keeps the web view's built-in menu from opening and passes the event on to
// the parent widget. The mail menu comes from the page's right_menu_general request instead.
void EmailWebview::contextMenuEvent(QContextMenuEvent* event) { event->ignore(); }

// Rebuilds the click as the same kind of JSON request a page would send. The qualified call goes
// straight to the base view and skips the mail dispatch in this class.
void EmailWebview::onLinkClicked(const QUrl& url) {
    const QJsonObject request{
        {QStringLiteral("apiName"), QStringLiteral("click_hyperlinks")},
        {QStringLiteral("params"), QJsonObject{{QStringLiteral("href"), url.toString()}}}};
    BaseWebView::notify(QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
}

// Falls back to a fixed name when the shared cleaning leaves nothing, so a download never gets an
// empty file name.
QString EmailWebview::safeFileName(const QString& name) {
    const QString base = AttachmentPaths::safeFileName(name);
    return base.isEmpty() ? QStringLiteral("附件") : base;
}

// Returns true when the request was taken and false when its name is unknown here as well. Text
// that is not valid JSON still reaches the base view unchanged, and true is returned even if the
// base does not take it.
bool EmailWebview::notify(QString str) {
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(str.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        // The base view's downloads, with names that cannot leave the chosen folder.
        QJsonObject request = doc.object();
        const QString name = request.value(QStringLiteral("apiName")).toString();
        // Just these two requests are rewritten and serialised again; any other goes to the base
        // view exactly as the page sent it.
        if (name == QLatin1String("get_attachment") || name == QLatin1String("download_file")) {
            QJsonObject p = request.value(QStringLiteral("params")).toObject();
            // A key is replaced where it is present and not added where it is missing, so the base
            // view still sees which of the two the page used.
            for (const char* key : {"filename", "name"})
                if (p.contains(QLatin1String(key)))
                    p.insert(QLatin1String(key), safeFileName(p.value(QLatin1String(key)).toString()));
            request.insert(QStringLiteral("params"), p);
            str = QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
        }
    }
    // Handling a request in the base view may end with this view destroyed. The guard is then
    // null, and the function must return before it touches m_apiNameMap or any other member.
    QPointer<EmailWebview> guard(this);
    if (BaseWebView::notify(str))
        return true;
    if (!guard)
        return true;
    if (error.error != QJsonParseError::NoError)
        return true;
    const QVariantMap request = doc.object().toVariantMap();
    // A valid document that is not an object, such as an array, yields an empty map here, so its
    // name is empty, the code is 0 and the result is false.
    const int code = m_apiNameMap.value(request.value(QStringLiteral("apiName")).toString(), 0);
    if (code == 0)
        return false;
    // Both forms are passed on because right_menu_general sends a list as its params, for which
    // toMap gives an empty map.
    const QVariant raw = request.value(QStringLiteral("params"));
    return handleMailRequest(code, raw.toMap(), raw);
}

// Reports true for each code it is given, even when the controller or another helper is null and
// the request has no effect.
bool EmailWebview::handleMailRequest(int code, const QVariantMap& p, const QVariant& raw) {
    EmailCtrlModel* ctrl = EmailCtrlModel::instance();
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    switch (code) {
    case 1: {
        QStringList to;
        for (const QVariant& v : p.value(QStringLiteral("to")).toList())
            to << v.toString();
        if (ctrl)
            ctrl->openCreateNewMailWidTo(to);
        break;
    }
    case 2:
    case 13:
    case 3:
    case 14:
        // The body is someone else's: cut on the worker before it goes into the editor.
        if (MailBodyCuts* cuts = MailBodyCuts::instance())
            cuts->cutThen(pageBody(p), true, this, [p, code](const QString& cut) {
                // This runs later from the event loop, so it works on its own copy of the request
                // and looks the controller up again instead of keeping the earlier pointer. With
                // the view as context, the callback is dropped if the view is gone by then.
                QVariantMap mail = p;
                // The cut replaces whatever content the page sent; the other fields reach the
                // editor as they came.
                mail.insert(QStringLiteral("content"), cut);
                EmailCtrlModel* model = EmailCtrlModel::instance();
                if (!model)
                    return;
                if (code == 3)
                    model->forwardMailFromPage(mail);
                else if (code == 14)
                    model->editSentMailFromPage(mail);
                else
                    model->replyMailFromPage(mail);
            });
        break;
    case 4:
        if (ctrl)
            ctrl->openMailBoxContacts(EmailContactsManageWin);
        break;
    case 5:
        if (ctrl)
            ctrl->addEmailContact(text(p, "name"), text(p, "contact"), QString());
        break;
    case 6: {
        // A "load" passes on the table and the list size, a "scroll" the size alone. Other types
        // are accepted without a signal.
        const QString type = text(p, "type");
        const int total = p.value(QStringLiteral("mailListSize")).toInt();
        if (type == QLatin1String("load"))
            emit sigEmailSwitchTab(type, text(p, "table"), total);
        else if (type == QLatin1String("scroll"))
            emit sigEmailScrollOccur(total);
        break;
    }
    case 7:
        emit sigUpdateMailListFocus(text(p, "preId"));
        break;
    case 8:
        emit sigMailSync();
        break;
    case 9: {
        MailDraft draft;
        m_stores.mailDraftDb()->getDraftById(draft, text(p, "uuid"));
        if (ctrl)
            ctrl->openDraftMailWid(draft);
        break;
    }
    case 10:
        // The signal follows the deletion, so a list that reloads on it no longer finds the draft.
        m_stores.mailDraftDb()->deleteDraft(text(p, "uuid"));
        emit sigMailSync();
        break;
    case 11: {
        QList<AttachItemInfo> files;
        for (const QVariant& v : p.value(QStringLiteral("files")).toList()) {
            const QVariantMap f = v.toMap();
            AttachItemInfo a;
            a.id = text(f, "uuid");
            a.name = text(f, "name");
            a.fileSize = f.value(QStringLiteral("size")).toLongLong();
            a.path = text(f, "url");
            files << a;
        }
        // Cut on the worker, and without its pictures unless the user chose to see them: the
        // task editor fetches them at once.
        const QString title = text(p, "title");
        if (MailBodyCuts* cuts = MailBodyCuts::instance())
            cuts->cutThen(pageBody(p), m_access->picturesAllowed(text(p, "uuid")), this,
                          [title, files, windows = m_windows](const QString& cut) {
                              if (windows)
                                  windows->showCreateTaskFromMail(title, cut, files);
                          });
        break;
    }
    case 12: {
        // The local store is marked first, and the signal goes out only if that succeeded. The
        // server action starts in either case.
        if (m_stores.inboxDb()->setAllRead() && hub)
            emit hub->sigInBoxSyncEnd();
        auto* action = new ActInboxSetmailReaded;
        action->setAutoDelete(true);
        action->startRead(QStringList());
        break;
    }
    case 15:
        applyOptimizedOperation(text(p, "uuid"), text(p, "type"));
        break;
    case 16:
        showRightMenu(raw.toList());
        break;
    case 17: {
        // The user asked for this mail's pictures; the page shows the mail again then.
        const QString id = text(p, "uuid");
        // A request without a uuid allows no pictures.
        if (!id.isEmpty())
            m_access->allowPictures(id);
        break;
    }
    default:
        break;
    }
    return true;
}

// A shelf key wins over text sent along: "content" is read only when "body" is empty or missing.
MailCut EmailWebview::pageBody(const QVariantMap& p) const {
    const QString key = text(p, "body");
    return key.isEmpty() ? MailCut::fromHtml(text(p, "content")) : m_shelf->cutUnder(key);
}

// Maps the page's words to the stored delete state: 1 for the dustbin, 2 for deleted, 3 for
// completely deleted. Any other type restores the mail to state 0.
void EmailWebview::applyOptimizedOperation(const QString& mailId, const QString& type) {
    using Step = EmailListMenu::ServerStep;
    if (mailId.isEmpty())
        return;
    if (type == QLatin1String("make_rub_email"))
        EmailListMenu::changeStateAfterServer(m_stores, mailId, 1, Step::Dustbin);
    else if (type == QLatin1String("delete_email"))
        EmailListMenu::changeStateAfterServer(m_stores, mailId, 2, Step::Delete);
    else if (type == QLatin1String("absolute_delete_email"))
        EmailListMenu::changeStateAfterServer(m_stores, mailId, 3, Step::CompleteDelete);
    else
        EmailListMenu::changeStateAfterServer(m_stores, mailId, 0, Step::Recover);
}

void EmailWebview::addRightMenuItems(const QVariantMap& item, QMenu* menu) {
    const QString type = text(item, "type");
    if (type == QLatin1String("rightClickEmailList")) {
        // The menu entries may ask about pictures after this view is gone; the guarded pointer
        // then makes the answer no.
        QPointer<MailPageNetworkAccess> access(m_access);
        EmailListMenu listMenu(
            m_stores, [access](const QString& mailId) { return access && access->picturesAllowed(mailId); },
            m_windows);
        listMenu.addMenuByTab(item, menu);
    } else if (type == QLatin1String("rightClickImg")) {
        const QString src = text(item, "currentSrc");
        QPointer<EmailWebview> self(this);
        connect(menu->addAction(tr("另存为")), &QAction::triggered, this, [self, src] {
            if (self)
                self->saveImageAs(src);
        });
        connect(menu->addAction(tr("复制图片")), &QAction::triggered, this, [self, src] {
            if (self)
                self->copyImage(src);
        });
    }
}

void EmailWebview::showRightMenu(const QVariantList& items) {
    delete m_lastMenu;
    auto* menu = new QMenu(nullptr);
    m_lastMenu = menu;
    for (const QVariant& v : items)
        addRightMenuItems(v.toMap(), menu);
    // The selection is read now and copied into the handler, so the entry copies what was selected
    // when the menu was built, whatever happens to the page meanwhile.
    const QString selected = selectedHtml();
    if (!selected.isEmpty())
        connect(menu->addAction(tr("复制")), &QAction::triggered, menu, [selected] {
            auto* data = new QMimeData;
            // The clipboard takes ownership of the data object, so it must not be deleted here.
            data->setHtml(selected);
            QApplication::clipboard()->setMimeData(data);
        });
    menu->move(QCursor::pos());
    if (!m_runMenus)
        return;
    QPointer<EmailWebview> self(this);
    if (!menu->actions().isEmpty())
        menu->exec();
    if (self && self->m_lastMenu == menu)
        self->m_lastMenu = nullptr;
    delete menu;
}

void EmailWebview::saveImageAs(const QString& src) {
    const QUrl url(src, QUrl::TolerantMode);
    // The time stamp has 14 digits in 24-hour form, so saves made in different seconds are offered
    // different names.
    const QString suggested = getSaveAsPath() + QStringLiteral("阔文图片") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                              QStringLiteral(".png");
    const QString chosen = QFileDialog::getSaveFileName(this, tr("保存图像"), suggested,
                                                        QStringLiteral("PNG图像(*.png);;所有文件(*)"));
    if (!chosen.isEmpty())
        setSaveAsPath(chosen);
    if (chosen.isEmpty())
        return;
    // The source is judged after the dialog, so a refused address is reported once the user has
    // picked a file. A local picture is decoded and written again as PNG whatever extension was
    // chosen.
    switch (imageSourceKind(url)) {
    case ImageSource::LocalFile:
        if (QFileInfo::exists(url.toLocalFile()))
            QImage(url.toLocalFile()).save(chosen, "PNG");
        else
            showMessage(tr("无法保存图片文件，原始图片已经删除或损坏！"));
        return;
    case ImageSource::Refused:
        showMessage(tr("资源路径解析失败：") + src);
        return;
    case ImageSource::Web:
        break;
    }
    ActFileDownloadReq req;
    req.url = src;
    req.savePath = chosen;
    // The save dialog has already asked before replacing an existing file.
    req.overwrite = true;
    req.maxBytes = MailPageNetworkAccess::kMaxPictureBytes;
    auto* download = new ActFileDownload(req);
    download->setAutoDelete(true);
    // The handler is tied to the download and uses nothing of the view, so a failure is still
    // reported after the view closes. A cancelled download stays silent.
    connect(download, &ActFileDownload::sigFiledownloadFinish, download, [](const ActFileDownloadRsp& rsp) {
        if (!rsp.isSucceed && !rsp.isCancel)
            showMessage(EmailWebview::tr("下载图片失败：") + rsp.msg);
    });
    download->start();
}

void EmailWebview::copyImage(const QString& src) {
    const QUrl url(src, QUrl::TolerantMode);
    switch (imageSourceKind(url)) {
    case ImageSource::LocalFile:
        if (QFileInfo::exists(url.toLocalFile()))
            QApplication::clipboard()->setImage(QImage(url.toLocalFile()));
        else
            showMessage(tr("无法保存图片文件，原始图片已经删除或损坏！"));
        return;
    case ImageSource::Refused:
        showMessage(tr("资源路径解析失败：") + src);
        return;
    case ImageSource::Web:
        break;
    }
    // Read into memory for the clipboard: bounded as the chat's pictures are, and given up when
    // the server stalls.
    auto* manager = new QNetworkAccessManager;
    QNetworkRequest request(url);
    // Redirects are followed from http to https but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The timeout counts time without progress, not the whole transfer. When it strikes, the reply
    // ends with an error and goes through the finished handler like any other failure.
    request.setTransferTimeout(kCopyTimeoutMs);
    QNetworkReply* reply = manager->get(request);
    // Both lambdas share this flag, which tells the size limit apart from other aborts. It has to
    // be set before abort(), since that can emit finished at once and the handler would otherwise
    // show the general network error.
    auto tooLarge = std::make_shared<bool>(false);
    const auto limit = [reply, tooLarge](qint64 received, qint64 total) {
        // An unknown length arrives as -1 and never exceeds the limit, so the received count
        // decides. A declared 30 MiB is refused at the first progress signal, while exactly 20 MiB
        // passes. Testing the flag first prevents a second abort from signals sent during the
        // first.
        if (!*tooLarge && (received > kMaxCopiedPictureBytes || total > kMaxCopiedPictureBytes)) {
            *tooLarge = true;
            reply->abort();
        }
    };
    // Nothing is read from the reply before it finishes, so bytesAvailable in the second
    // connection stands for the whole body received so far.
    connect(reply, &QNetworkReply::downloadProgress, reply, limit);
    // A body without a length is counted as it arrives.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, limit] { limit(reply->bytesAvailable(), -1); });
    connect(reply, &QNetworkReply::finished, manager, [manager, reply, tooLarge] {
        if (*tooLarge)
            showMessage(EmailWebview::tr("下载图片失败：") + EmailWebview::tr("图片太大"));
        else if (reply->error() != QNetworkReply::NoError)
            showMessage(EmailWebview::tr("下载图片失败：") + reply->errorString());
        else
            QApplication::clipboard()->setImage(QImage::fromData(reply->readAll()));
        // The reply is a child of the manager and is still emitting its signal here, so both are
        // released later from the event loop, not deleted on the spot.
        manager->deleteLater();
    });
}
