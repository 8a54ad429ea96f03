// Paste and drop into WorkWebView pages, their attachment upload window, and the unsubmitted
// comment drafts of task pages.
#include "web/WorkWebView.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QMimeData>
#include <QSettings>
#include <QUuid>
#include <QWebFrame>

#include "app/Qv_PublicSignal.h"
#include "app/UserPaths.h"
#include "storage/UserStoreSource.h"
#include "task/store/DBTaskDraft.h"
#include "transfer/AttachWindow.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/QvMessageBox.h"
#include "web/PageRequests.h"
#include "web/WebPictureJobs.h"

namespace {
// The result keeps QUuid's braces, which does no harm because these texts serve only as keys in
// the pending lists.
QString newUuidText() { return QUuid::createUuid().toString(); }

// Text handed to the page sits between single quotes in a script string. Base64 contains no quote,
// backslash or line break, so pasted content cannot end that literal early, and UTF-8 keeps
// non-Latin characters intact.
QString base64Utf8(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// Returns null when the view has no stores, so each caller tests the result before using it.
DBTaskDraft* draftStore(UserStoreSource* stores) { return stores ? stores->taskDraftDb() : nullptr; }

const char kRemindKey[] = "unSubmitCommentNeedRemindAgain";
} // namespace

// Produces the file objects that the page's appendFiles takes. The keys must match those
// saveUnsubmittedComment reads back. The size travels as a double because JSON numbers are
// doubles, which is exact up to 2^53 bytes.
QJsonArray WorkWebView::filesToJson(const QList<AttachItemInfo>& files) {
    QJsonArray out;
    for (const AttachItemInfo& a : files) {
        QJsonObject o;
        o.insert(QStringLiteral("fileSize"), double(a.fileSize));
        o.insert(QStringLiteral("id"), a.id);
        o.insert(QStringLiteral("localPath"), a.localPath);
        o.insert(QStringLiteral("md5"), QString());
        o.insert(QStringLiteral("name"), a.name);
        o.insert(QStringLiteral("path"), a.path);
        out.append(o);
    }
    return out;
}

// Tries the formats in a fixed order: URLs, image, HTML, plain text. The first one present
// decides, so an image that cannot be converted returns false even if text is offered too. True
// means the paste was dealt with here, which includes refusals the user was told about and uploads
// that are still running.
bool WorkWebView::pasteMimeData(const QMimeData* data) {
    if (!data)
        return false;
    if (data->hasUrls())
        return pasteLocalFiles(data);
    // The picture jobs may answer after the view is gone. The callbacks capture this pointer,
    // which turns null on deletion, instead of a bare this.
    QPointer<WorkWebView> guard(this);
    if (data->hasImage()) {
        const QVariant value = data->imageData();
        const QImage image = value.canConvert<QImage>() ? value.value<QImage>() : QImage();
        if (image.isNull())
            return false;
        // The loading state stays on beyond this call; onPastedImageUploaded ends it through
        // hideLoadingWhenIdle.
        setPageLoading(true);
        // QUuid text is 38 characters with its braces; mid(1, 36) drops both and leaves a plain
        // file name. A fresh name for each paste also makes the path usable as the key in
        // m_imageUploads.
        const QString path =
            userTempDir() + QUuid::createUuid().toString().mid(1, 36) + QStringLiteral(".png");
        image.save(path);
        // Entered before the upload starts, so that a callback arriving at once finds its entry to
        // remove.
        m_imageUploads.append(path);
        if (m_pictures)
            m_pictures->uploadImage(path, [guard, path](bool ok, const QString& url) {
                if (guard)
                    guard->onPastedImageUploaded(ok, url, path);
            });
        return true;
    }
    // HTML takes two rounds: its images are downloaded first, then pastedHtmlDownloaded uploads
    // them and the rewritten HTML is inserted. Nothing reaches the page before the second round
    // ends.
    if (data->hasHtml()) {
        setPageLoading(true);
        const QString key = newUuidText();
        m_htmlDownloads.append(key);
        if (m_pictures)
            m_pictures->downloadHtmlImages(data->html(), [guard, key](const QString& rewritten) {
                if (guard)
                    guard->pastedHtmlDownloaded(key, rewritten);
            });
        return true;
    }
    if (data->hasText()) {
        page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("insertText('%1');").arg(base64Utf8(data->text())));
        return true;
    }
    return false;
}

// Keeps only URLs of existing local files, so folders and web links drop out. The page itself
// supplies the type and count limits and the files it already holds; both limits are checked
// before the upload window opens.
bool WorkWebView::pasteLocalFiles(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty()) {
        // Links copied as URLs leave no local file. They are inserted as text when the clipboard
        // also carries text, otherwise the paste counts as not handled.
        if (!data->hasText())
            return false;
        page()->mainFrame()->evaluateJavaScript(
            QStringLiteral("insertText('%1');").arg(base64Utf8(data->text())));
        return true;
    }
    // The page answers with JSON text. An empty or unreadable answer parses to an empty object,
    // which gives no image restriction and a limit of 0, meaning no limit.
    const QJsonObject limits =
        QJsonDocument::fromJson(
            callJsFunction(QStringLiteral("getFilterLimit"), QString()).toString().toUtf8())
            .object();
    const bool imagesOnly = limits.value(QStringLiteral("type")).toString() == QLatin1String("image");
    // Going through QVariant and a string accepts both 5 and "5" from the page; a missing value
    // becomes 0.
    const int limit = limits.value(QStringLiteral("number")).toVariant().toString().toInt();
    const QList<AttachItemInfo> saved = PageRequests::attachList(
        QJsonDocument::fromJson(
            callJsFunction(QStringLiteral("getSavedFiles"), QString()).toString().toUtf8())
            .array()
            .toVariantList());
    // One file of another type refuses the whole paste, so no part of the selection is added. The
    // result is still true because the user has been told.
    if (imagesOnly) {
        for (const QString& p : qAsConst(paths)) {
            if (!p.endsWith(QLatin1String(".jpg")) && !p.endsWith(QLatin1String(".jpeg")) &&
                !p.endsWith(QLatin1String(".png"))) {
                execCloseBox(this, tr("提示"),
                             QStringLiteral("附件类型限制：只允许添加图片（jpg，jpeg，png格式）"), 1);
                return true;
            }
        }
    }
    // Files already on the page count too. With a limit of 5 and 3 saved files, 2 new ones make 5
    // and pass, while 3 new ones make 6 and are refused.
    if (limit > 0 && limit < saved.size() + paths.size()) {
        showCountLimit(limit);
        return true;
    }
    openAttachUploadWidget(saved, paths, imagesOnly ? FileFilterImages : FileFilterAll, limit);
    return true;
}

// Second round of an HTML paste. The upload gets a key of its own, listed before the job starts,
// because hideLoadingWhenIdle looks at m_htmlUploads.
void WorkWebView::pastedHtmlDownloaded(const QString& key, const QString& html) {
    const QString uploadKey = newUuidText();
    m_htmlUploads.append(uploadKey);
    m_htmlDownloads.removeOne(key);
    QPointer<WorkWebView> guard(this);
    if (m_pictures)
        m_pictures->uploadHtmlImages(html, [guard, uploadKey](bool ok, const QString& rewritten) {
            if (guard)
                guard->onPastedHtmlUploaded(ok, uploadKey, rewritten);
        });
}

// The HTML is inserted whether or not the upload succeeded; a failure only adds the message
// afterwards.
void WorkWebView::onPastedHtmlUploaded(bool ok, const QString& key, const QString& html) {
    page()->mainFrame()->evaluateJavaScript(QStringLiteral("insertText('%1');").arg(base64Utf8(html)));
    m_htmlUploads.removeOne(key);
    // The message box runs its own event loop, in which the view can be destroyed, so members are
    // touched again only after testing the guard.
    QPointer<WorkWebView> guard(this);
    if (!ok)
        execCloseBox(this, tr("提示"), QStringLiteral("处理失败，请稍后重试！"), 1);
    if (guard)
        hideLoadingWhenIdle();
}

void WorkWebView::onPastedImageUploaded(bool ok, const QString& url, const QString& localPath) {
    // The entry goes before the box opens, so another paste that finishes while the box is up does
    // not wait for this one.
    m_imageUploads.removeAll(localPath);
    QPointer<WorkWebView> guard(this);
    if (ok)
        page()->mainFrame()->evaluateJavaScript(QStringLiteral("insertImg('%1');").arg(base64Utf8(url)));
    else
        execCloseBox(this, tr("提示"), QStringLiteral("粘贴操作失败，请重试！"), 1);
    if (guard)
        hideLoadingWhenIdle();
}

// Several pastes can overlap. With two images uploading, the first to finish still finds the other
// in the list and leaves the loading state on; the last one turns it off.
void WorkWebView::hideLoadingWhenIdle() {
    if (m_imageUploads.isEmpty() && m_htmlUploads.isEmpty())
        setPageLoading(false);
}

void WorkWebView::showCountLimit(int limitNum) {
    execCloseBox(this, tr("提示"), QStringLiteral("附件个数限制：%1个").arg(limitNum), 1);
}

// A task id marks the attachments as belonging to a task comment, which changes what
// slotCloseAttachUploadWidget does with them.
void WorkWebView::slotAddAttachFile(QString taskId, QList<AttachItemInfo>& attachments, FileFilterE type,
                                    int limitNum) {
    if (!taskId.isEmpty())
        m_commentAttachMode = true;
    // Refused before the file dialog when no place is left: with a limit of 3 and 3 attachments,
    // even one more file would be too many. The later check counts the chosen files and therefore
    // lets an exact fit through.
    if (limitNum > 0 && attachments.size() >= limitNum) {
        showCountLimit(limitNum);
        return;
    }
    const QString filter = type == FileFilterImages ? QStringLiteral("图片 (*.jpg;*.jpeg;*.png;)")
                                                    : QStringLiteral("All Files (*.*)");
    const QList<AttachItemInfo> saved = attachments; // the bridge's list does not outlive a modal dialog
    QPointer<WorkWebView> guard(this);
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("打开文件"), getOpenFilePath(), filter);
    // The dialog runs an event loop, so the view may be gone by now; the guard is tested before
    // any member is used. Cancelling gives an empty list.
    if (!guard || files.isEmpty())
        return;
    setOpenFilePath(files.first());
    if (limitNum > 0 && limitNum < saved.size() + files.size()) {
        showCountLimit(limitNum);
        return;
    }
    openAttachUploadWidget(saved, files, type, limitNum);
}

// A view has at most one upload window. If it is already open it is brought to the front and only
// receives the new files; attachments, type and limitNum count just for a newly made window.
void WorkWebView::openAttachUploadWidget(const QList<AttachItemInfo>& attachments, const QStringList& files,
                                         FileFilterE type, int limitNum) {
    if (m_attachUploadWidget) {
        if (m_attachUploadWidget->isMinimized())
            m_attachUploadWidget->showNormal();
        m_attachUploadWidget->activateWindow();
        m_attachUploadWidget->raise();
    } else {
        AttachWindow* win =
            AttachWindow::make(QString(), attachments, type == FileFilterImages, limitNum, m_attachments);
        if (!win)
            return;
        m_attachUploadWidget = win;
        connect(win, &AttachWindow::closeWidget, this, &WorkWebView::slotCloseAttachUploadWidget);
        win->show();
    }
    if (!files.isEmpty())
        m_attachUploadWidget->addLargeFiles(files);
}

void WorkWebView::closeAttachUploadWidget() {
    if (m_attachUploadWidget)
        m_attachUploadWidget->close();
}

// Takes the file list from the closing window. In comment mode it is stored as a draft together
// with the page's text and the task pages are notified; otherwise the files go straight to the
// page and the window is released.
void WorkWebView::slotCloseAttachUploadWidget() {
    if (!m_attachUploadWidget)
        return;
    const QList<AttachItemInfo> files = m_attachUploadWidget->getAttachList();
    if (m_commentAttachMode) {
        // The task pages put the draft back into the page and the detail page then releases the
        // window, so it stays here until then.
        const QJsonObject comment = pageComment();
        TaskCommentDraft draft;
        draft.taskId = comment.value(QStringLiteral("taskid")).toString();
        draft.comment = comment.value(QStringLiteral("html")).toString();
        draft.files = files;
        // Saved before the signal, because restoreUnsubmittedComment reads the draft from the
        // store and a directly connected receiver runs inside the emit.
        if (DBTaskDraft* store = draftStore(m_stores))
            store->saveDraft(draft);
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigPageNeedSetUnSubmitAttachComment(draft.taskId);
        return;
    }
    callJsFunctionWithArray(QStringLiteral("appendFiles"), filesToJson(files));
    // This slot runs inside the window's own signal, so deletion waits for the event loop.
    // Clearing the pointer at once lets the next request make a new window.
    m_attachUploadWidget->deleteLater();
    m_attachUploadWidget = nullptr;
}

// An answer that is no JSON object yields an empty object, and its fields then read as empty
// strings.
QJsonObject WorkWebView::pageComment() {
    const QVariant result = callJsFunction(QStringLiteral("getUnsubmitComment"), QString());
    return QJsonDocument::fromJson(result.toString().toUtf8()).object();
}

// Stores what the page currently holds. Here the files come from the page's own list, whereas
// slotCloseAttachUploadWidget takes them from the upload window.
void WorkWebView::saveUnsubmittedComment() {
    const QJsonObject comment = pageComment();
    TaskCommentDraft draft;
    draft.taskId = comment.value(QStringLiteral("taskid")).toString();
    draft.comment = comment.value(QStringLiteral("html")).toString();
    for (const QJsonValue& v : comment.value(QStringLiteral("files")).toArray()) {
        const QJsonObject o = v.toObject();
        AttachItemInfo a;
        a.id = o.value(QStringLiteral("id")).toString();
        a.name = o.value(QStringLiteral("name")).toString();
        a.fileSize = qint64(o.value(QStringLiteral("fileSize")).toDouble());
        a.localPath = o.value(QStringLiteral("localPath")).toString();
        a.path = o.value(QStringLiteral("path")).toString();
        draft.files.append(a);
    }
    if (DBTaskDraft* store = draftStore(m_stores))
        store->saveDraft(draft);
}

// Without a store the draft stays empty, and the page is then given empty HTML and an empty file
// list.
void WorkWebView::restoreUnsubmittedComment(const QString& taskId) {
    TaskCommentDraft draft;
    if (DBTaskDraft* store = draftStore(m_stores))
        store->loadDraft(taskId, draft);
    callJsFunction(QStringLiteral("insertHtml"), draft.comment);
    callJsFunctionWithArray(QStringLiteral("appendFiles"), filesToJson(draft.files));
}

// The page may show another task by the time a submission is confirmed; that task's comment must
// stay, so the ids are compared first. The stored draft is left to deleteSavedComment.
void WorkWebView::clearSubmittedComment(const QString& taskId) {
    if (pageComment().value(QStringLiteral("taskid")).toString() != taskId)
        return;
    callJsFunction(QStringLiteral("insertHtml"), QString());
    callJsFunctionWithArray(QStringLiteral("appendFiles"), QJsonArray());
}

void WorkWebView::deleteSavedComment(const QString& taskId) {
    if (DBTaskDraft* store = draftStore(m_stores))
        store->deleteDraft(taskId);
}

// True means the user may leave. A missing setting reads as true, so the question appears until
// the tick is stored; from then on the method agrees without asking.
bool WorkWebView::confirmLeave(const QString& text, const QString& firstText) {
    QSettings settings(userFilePath(1), QSettings::IniFormat);
    if (!settings.value(QLatin1String(kRemindKey), true).toBool())
        return true;
    const int result = execCheckBoxBoxNoParent(
        nullptr, tr("提示"), QIcon(), text, QStringLiteral("不再提示"), firstText, QStringLiteral("取消"),
        QvMessageBox::ShowFirst | QvMessageBox::ShowSecond | QvMessageBox::ShowCheckBox);
    const bool first = (result & QvMessageBox::FirstButton) != 0;
    // Closing the box any other way counts as "取消" without the tick.
    const bool ticked =
        (first || (result & QvMessageBox::SecondButton)) && (result & QvMessageBox::CheckBoxChecked);
    QSettings after(userFilePath(1), QSettings::IniFormat);
    // The key holds "ask again", the opposite of the tick: ticked stores false. The tick counts
    // with either button, so ticking and pressing "取消" stays this time and leaves without a
    // question next time.
    after.setValue(QLatin1String(kRemindKey), !ticked);
    return first;
}

// Shares one stored setting with confirmCloseWithUnsubmittedComment, so ticking the box in either
// question silences both.
bool WorkWebView::confirmSwitchWithUnsubmittedComment() {
    return confirmLeave(
        QStringLiteral("警告：您有评论内容还未提交。系统已保存这些未提交的内容。要马上查看其他信息吗？"),
        QStringLiteral("立即切换"));
}

bool WorkWebView::confirmCloseWithUnsubmittedComment() {
    return confirmLeave(
        QStringLiteral("警告：您有评论内容还未提交。系统已保存这些未提交的内容。要立即关闭吗？"),
        QStringLiteral("立即关闭"));
}
