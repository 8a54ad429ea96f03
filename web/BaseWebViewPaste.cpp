// Paste and drop of files, images and HTML into a BaseWebView page, and its attachment windows.
#include "web/BaseWebView.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QRegularExpression>
#include <QUuid>
#include <QWebFrame>

#include "app/UserPaths.h"
#include "transfer/AttachWindow.h"
#include "ui/frame/MessageBoxes.h"
#include "web/PageRequests.h"
#include "web/PageScript.h"
#include "web/WebPictureJobs.h"

namespace {
// QUuid's text form includes the braces. That does not matter here, as the result serves only as a
// list key.
QString newUuidText() { return QUuid::createUuid().toString(); }
} // namespace

// Tries files, then an image, then HTML. True means the paste was dealt with, even if only by a
// message refusing it; false lets keyPressEvent hand the key to QWebView. Data with URLs never
// reaches the later branches, so an image offered together with a web address is not uploaded
// here.
bool BaseWebView::pasteMimeData(const QMimeData* data) {
    if (!data)
        return false;
    if (data->hasUrls()) {
        QStringList paths;
        for (const QUrl& url : data->urls()) {
            // Folders, missing files and web addresses are left out without a message.
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
                paths.append(url.toLocalFile());
        }
        if (paths.isEmpty() || !m_pasteFilesEnabled)
            return false;
        // An answer that is not a JSON object parses to an empty one, which means no type
        // restriction and a number of 0, that is, no limit.
        const QJsonObject limits =
            QJsonDocument::fromJson(
                callJsFunction(QStringLiteral("getFilterLimit"), QString()).toString().toUtf8())
                .object();
        const bool imagesOnly = limits.value(QStringLiteral("type")).toString() == QLatin1String("image");
        const QJsonValue numberValue = limits.value(QStringLiteral("number"));
        const int number = numberValue.isString() ? numberValue.toString().toInt() : 0;
        // Files the page already holds count towards the limit and are shown in a newly made
        // window.
        const QList<AttachItemInfo> saved = PageRequests::attachList(
            QJsonDocument::fromJson(
                callJsFunction(QStringLiteral("getSavedFiles"), QString()).toString().toUtf8())
                .array()
                .toVariantList());
        if (imagesOnly) {
            // One file of another type refuses the whole paste, so nothing is added in part.
            for (const QString& p : qAsConst(paths)) {
                if (!p.endsWith(QLatin1String(".jpg")) && !p.endsWith(QLatin1String(".jpeg")) &&
                    !p.endsWith(QLatin1String(".png"))) {
                    execCloseBox(this, QStringLiteral("提示"),
                                 QStringLiteral("附件类型限制：只允许添加图片（jpg，jpeg，png格式）"), 1);
                    return true;
                }
            }
        }
        // With a limit of 5 and 3 saved files, pasting 2 passes (5 < 5 is false) and pasting 3 is
        // refused (5 < 6).
        if (number > 0 && number < saved.size() + paths.size()) {
            execCloseBox(this, QStringLiteral("提示"), QStringLiteral("附件个数限制：%1个").arg(number), 1);
            return true;
        }
        openAttachUploadWidget(QString(), saved, paths, imagesOnly, number);
        return true;
    }
    // The picture jobs may answer after the view is destroyed, so their callbacks hold this guard
    // and do nothing once it is null.
    QPointer<BaseWebView> guard(this);
    if (data->hasImage()) {
        const QVariant value = data->imageData();
        const QImage image = value.canConvert<QImage>() ? value.value<QImage>() : QImage();
        if (image.isNull())
            return false;
        setPageLoading(true);
        // mid(1, 36) drops the braces from the 38-character UUID text. The name is appended
        // directly, so userTempDir has to end with a separator.
        const QString path =
            userTempDir() + QUuid::createUuid().toString().mid(1, 36) + QStringLiteral(".png");
        image.save(path);
        // Listed before the upload starts, so that an answer arriving at once finds its entry. The
        // path is the key by which onPastedImageUploaded removes it.
        m_imageUploads.append(path);
        if (m_pictures)
            m_pictures->uploadImage(path, [guard, path](bool ok, const QString& url) {
                if (guard)
                    guard->onPastedImageUploaded(ok, url, path);
            });
        return true;
    }
    if (data->hasHtml()) {
        static const QRegularExpression img(QStringLiteral("<img[^>]*src\\s*=\\s*\"([^\"]*)\"[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
        const QString html = data->html();
        // HTML without a matching image needs no transfer and is left to the default paste.
        if (!img.match(html).hasMatch())
            return false;
        setPageLoading(true);
        // HTML has no path to be known by, so a fresh key tells several pastes in progress apart.
        const QString key = newUuidText();
        m_htmlDownloads.append(key);
        if (m_pictures)
            m_pictures->downloadHtmlImages(html, [guard, key](const QString& rewritten) {
                if (guard)
                    guard->pastedHtmlDownloaded(key, rewritten);
            });
        return true;
    }
    return false;
}

// Second stage of an HTML paste: the images are now local and go up to the server. The upload key
// is added before the download key is removed, so the paste is listed in one stage or the other
// throughout.
void BaseWebView::pastedHtmlDownloaded(const QString& key, const QString& html) {
    const QString uploadKey = newUuidText();
    m_htmlUploads.append(uploadKey);
    QPointer<BaseWebView> guard(this);
    m_htmlDownloads.removeOne(key);
    if (m_pictures)
        m_pictures->uploadHtmlImages(html, [guard, uploadKey](bool ok, const QString& rewritten) {
            if (guard)
                guard->onPastedHtmlUploaded(ok, uploadKey, rewritten);
        });
}

void BaseWebView::onPastedHtmlUploaded(bool ok, const QString& key, const QString& html) {
    // Not logged and not queued: the text is the user's and the editor is on screen.
    page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("insertText('%1');").arg(QString::fromLatin1(html.toUtf8().toBase64())));
    m_htmlUploads.removeOne(key);
    // The view may be destroyed while the message box is open, hence the check before it is used
    // again.
    QPointer<BaseWebView> guard(this);
    if (!ok)
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("处理失败，请稍后重试！"), 1);
    if (guard)
        hideLoadingWhenIdle();
}

// Unlike pasted HTML, a failed image inserts nothing and only shows the message.
void BaseWebView::onPastedImageUploaded(bool ok, const QString& url, const QString& localPath) {
    m_imageUploads.removeOne(localPath);
    QPointer<BaseWebView> guard(this);
    if (ok)
        page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("insertImg('%1');").arg(QString::fromLatin1(url.toUtf8().toBase64())));
    else
        execCloseBox(this, QStringLiteral("提示"), QStringLiteral("粘贴操作失败，请重试！"), 1);
    if (guard)
        hideLoadingWhenIdle();
}

// Pastes can overlap and share one loading state. After two images are pasted, the first to finish
// leaves one entry and the loading state stays; the second clears it.
void BaseWebView::hideLoadingWhenIdle() {
    if (m_imageUploads.isEmpty() && m_htmlUploads.isEmpty())
        setPageLoading(false);
}

// Takes the same route as a paste, so the page's type and number limits apply to dropped files
// too.
void BaseWebView::dropEvent(QDropEvent* event) { pasteMimeData(event->mimeData()); }

// Keeps one window per key. If it is already open it is brought forward and only newPaths are
// used: saved, imagesOnly and limit count just when the window is made. If none can be made, the
// new files are dropped.
void BaseWebView::openAttachUploadWidget(const QString& key, const QList<AttachItemInfo>& saved,
                                         const QStringList& newPaths, bool imagesOnly, int limit) {
    AttachWindow* win = m_attachWidgets.value(key);
    if (win) {
        if (win->isMinimized())
            win->showNormal();
        win->activateWindow();
        win->raise();
    } else {
        win = AttachWindow::make(key, saved, imagesOnly, limit, m_attachments);
        if (!win)
            return;
        connect(win, &AttachWindow::closeWidget, this, &BaseWebView::slotCloseAttachUploadWidget);
        m_attachWidgets.insert(key, win);
        win->show();
    }
    if (!newPaths.isEmpty())
        win->addLargeFiles(newPaths);
}

// All attachment windows share this slot, so sender() tells which one closed; a direct call finds
// no sender and does nothing.
void BaseWebView::slotCloseAttachUploadWidget() {
    auto* win = qobject_cast<AttachWindow*>(sender());
    if (!win)
        return;
    QJsonArray files;
    for (const AttachItemInfo& a : win->getAttachList()) {
        QJsonObject o;
        o.insert(QStringLiteral("localPath"), a.localPath);
        o.insert(QStringLiteral("path"), a.path);
        o.insert(QStringLiteral("name"), a.name);
        o.insert(QStringLiteral("id"), a.id);
        o.insert(QStringLiteral("md5"), QString());
        // JSON numbers are doubles, which hold whole byte counts exactly up to 2^53.
        o.insert(QStringLiteral("fileSize"), double(a.fileSize));
        files.append(o);
    }
    QJsonObject answer;
    answer.insert(QStringLiteral("id"), win->key());
    answer.insert(QStringLiteral("files"), files);
    callJsFunctionWithObject(QStringLiteral("appendFiles"), answer);
    // Forgotten before deletion, so that reopening the key makes a new window instead of finding
    // the dying one. deleteLater is needed because this slot runs inside a signal of that window.
    m_attachWidgets.remove(win->key());
    win->deleteLater();
}

// Null when no window is open for the key.
AttachWindow* BaseWebView::attachWindow(const QString& key) const { return m_attachWidgets.value(key); }
