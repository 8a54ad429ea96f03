// The compose window's drafts, sending, the server's answer and the close decision, and the
// block of large-attachment links.
#include "mail/client/CreateNewMailWid.h"
#include "ui_CreateNewMailWid.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTimer>

#include "api/ApiUrls.h"
#include "app/Qv_PublicSignal.h"
#include "app/SafeHtml.h"
#include "app/SessionValues.h"
#include "mail/actions/ActEmailSendMail.h"
#include "mail/storage/DBMailDraft.h"
#include "storage/UserStoreSource.h"
#include "sync/SyncInBoxManager.h"
#include "task/selectors/MailAddrEditBox.h"
#include "transfer/UploadAttachmentWidget.h"
#include "ui/frame/MessageBoxes.h"
#include "ui/frame/TimingMessageBox.h"
#include "web/KindEditorView.h"

namespace {

// Copies one attachment row into its draft form. The url comes from `path` and the draft's path
// from `localPath`; isDraftUnchanged compares exactly these two, so a change to the mapping has to
// be made there as well. Only large attachments pass `withExpiry`, so an ordinary file's
// expireTime keeps its default.
MailDraftFile draftFileOf(const AttachItemInfo& a, bool withExpiry) {
    MailDraftFile f;
    f.url = a.path;
    f.path = a.localPath;
    f.name = a.name;
    f.size = a.fileSize;
    f.id = a.id;
    if (withExpiry)
        f.expireTime = a.time;
    return f;
}

// One pass over the template: "%1".."%99" replaced by the values, so that a value holding "%2"
// is never read as a placeholder itself.
QString fillTemplate(const QString& templ, const QStringList& values) {
    QString out;
    out.reserve(templ.size() + 256);
    for (int i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        // A percent sign with no digit after it, as in CSS widths, is copied as plain text.
        if (c == QLatin1Char('%') && i + 1 < templ.size() && templ.at(i + 1).isDigit()) {
            int j = i + 1;
            int n = 0;
            // At most two digits are read: "%12" gives 12 and never 1 followed by "2", while
            // "%100" is read as %10 and a literal 0.
            while (j < templ.size() && templ.at(j).isDigit() && j - i <= 2)
                n = n * 10 + templ.at(j++).digitValue();
            // A number with no value is left in the text: the percent sign is copied here and its
            // digits follow on the next rounds. After a hit, i stops on the last digit, since the
            // loop's own increment steps past it.
            if (n >= 1 && n <= values.size()) {
                out += values.at(n - 1);
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// %1, the sender's address, stands here twice. The header leaves three divs open, around all the
// rows; largeAttachHtml closes these three at its end, so both have to change together.
const char kLargeHeader[] =
    "<div class=\"quorim\"><div class=\"divBigAttach\" style=\"margin-bottom:15px;font-family:verdana,Arial,"
    "Helvetica,sans-serif;background:#dee8f2;padding-bottom:4px;padding-top:4px;padding-left:4px;clear:both;"
    "margin-top:10px;padding-right:4px;\"><div style=\"font-size:14px;padding-bottom:8px;padding-top:4px;"
    "padding-left:8px;line-height:16px;padding-right:8px;\"><b>从阔文<span style=\"border-bottom-width: 1px; "
    "border-bottom-style: dashed; border-bottom-color: rgb(204, 204, 204); z-index: 1; position: static;\" "
    "t=\"7\" "
    "onclick=\"return false;\" data=\"%1\">%1</span>邮箱发来的超大附件</b></div><div style=\"background:#fff;"
    "padding-bottom:4px;padding-top:4px;padding-left:4px;padding-right:4px;\">";
// The numbers follow the order of the value list in largeAttachHtml: %1, %3 and %11 are all the
// download link, %8 and %10 the same expiry text, and %6, the file name, is used twice. Each row
// closes every div it opens, so rows can simply be appended.
const char kLargeRow[] =
    "<div "
    "style=\"height:36px;padding-bottom:6px;padding-top:6px;padding-left:4px;clear:both;padding-right:4px;\">"
    "<div style=\"float:left;width:36px;\"><a href=\"%1\" target=\"_blank\"><div class=\"bigFileIcon "
    "icon_%12\" "
    "border=\"0\" style=\"background:url(%2) no-repeat;width:36px;height:36px;\"></div></a></div><div><div "
    "style=\"font-size:12px;padding-bottom:0px;padding-top:0px;padding-left:0px;line-height:14px;padding-"
    "right:0px;\">"
    "<a style=\"color:#000;text-decoration:none;\" href=\"%3\" target=\"_blank\" download=\"%4\" "
    "fileid=\"%5\" "
    "filename=\"%6\" filesize=\"%7\" expiretime=\"%8\">%6</a><span style=\"color:#bbb;\">(%9,<span "
    "style=\"border-bottom:1px dashed #ccc;\" t=\"5\">%10</span>到期)</span></div><div "
    "style=\"font-size:12px;"
    "padding-bottom:4px;padding-top:4px;padding-left:0px;line-height:14px;padding-right:0px;\"><a "
    "href=\"%11\" "
    "target=\"_blank\">下载</a></div></div></div>";

} // namespace

// ---- the large-attachment block ----

QString CreateNewMailWid::fileIconName(const QString& suffix) {
    // Keys are lower case because the lookup lowers the suffix first: "XLSX" finds xls.png. An
    // unknown or empty suffix falls back to qita.png.
    static const QMap<QString, QString> icons{
        {"zip", "zip.png"},  {"xls", "xls.png"},    {"xlsx", "xls.png"},   {"doc", "doc.png"},
        {"docx", "doc.png"}, {"ppt", "ppt.png"},    {"pptx", "ppt.png"},   {"vsd", "vsd.png"},
        {"pdf", "pdf.png"},  {"txt", "txt.png"},    {"apk", "apk.png"},    {"exe", "exe.png"},
        {"ipa", "ipa.png"},  {"avi", "shipin.png"}, {"mov", "shipin.png"}, {"3gp", "shipin.png"},
        {"mp3", "mu.png"},   {"wav", "mu.png"},     {"mp4", "mu.png"},     {"wma", "mu.png"},
        {"rar", "rar.png"},  {"psd", "psd.png"},    {"key", "key.png"},    {"dmg", "dmg.png"},
        {"ai", "ai.png"},    {"cad", "cad.png"},    {"mmap", "mmap.png"},  {"png", "png.png"},
        {"jpg", "jpg.png"},  {"jpeg", "jpg.png"},   {"torrent", "to.png"}, {"xmap", "xmlnd.png"}};
    return icons.value(suffix.toLower(), QStringLiteral("qita.png"));
}

// Integer division rounds down within each unit: 1023 gives "1023B", 1536 gives "1K", 1048575
// still gives "1023K" and 1048576 gives "1M".
QString CreateNewMailWid::fileSizeText(qint64 size) {
    if (size < 1024)
        return QString::number(size) + QLatin1Char('B');
    if (size < 1048576)
        return QString::number(size / 1024) + QLatin1Char('K');
    if (size < 1073741824)
        return QString::number(size / 1048576) + QLatin1Char('M');
    return QString::number(size / 1073741824) + QLatin1Char('G');
}

// Builds the HTML that buildRequest appends to the body, one row per large attachment between the
// header and its closing tags. An empty list gives an empty string, so a mail without large files
// gets no block at all.
QString CreateNewMailWid::largeAttachHtml(const QList<AttachItemInfo>& list) {
    if (list.isEmpty())
        return QString();
    // Paths are appended to the base without a separator, so the base has to end in a slash.
    const QString base = getApiBaseUrl(0);
    // Every value is text of the attachment's: names and ids must not end an attribute.
    QString out = fillTemplate(tr(kLargeHeader), {escapeHtml(getUserEmail())});
    for (const AttachItemInfo& a : list) {
        // The download page gets its file data from the link itself, as base64 of compact JSON.
        // The expiry travels there as milliseconds since 1970 in a string, while the row shows the
        // same time as date text.
        const QJsonObject o{{QStringLiteral("filename"), a.name},
                            {QStringLiteral("filesize"), double(a.fileSize)},
                            {QStringLiteral("expiretime"), QString::number(a.time.toMSecsSinceEpoch())},
                            {QStringLiteral("fileid"), a.id}};
        const QString link = base +
                             QStringLiteral("qtask/face/modules/email_bigfile_download/index.html?file=") +
                             QString::fromLatin1(QJsonDocument(o).toJson(QJsonDocument::Compact).toBase64());
        const QString suffix = QFileInfo(a.name).suffix();
        const QString icon =
            base + QStringLiteral("qtask/face/modules/email_bigfile_download/images/") + fileIconName(suffix);
        const QString expiry = a.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        out += fillTemplate(tr(kLargeRow),
                            {escapeHtml(link), escapeHtml(icon), escapeHtml(link), escapeHtml(a.path),
                             escapeHtml(a.id), escapeHtml(a.name), QString::number(a.fileSize),
                             escapeHtml(expiry), escapeHtml(fileSizeText(a.fileSize)), escapeHtml(expiry),
                             escapeHtml(link), escapeHtml(suffix)});
    }
    return out + QStringLiteral("</div></div></div>");
}

// ---- drafts ----

MailDraft CreateNewMailWid::buildDraft(int type) {
    MailDraft d;
    d.id = m_draftId;
    d.title = m_ui->m_pThemeEdit->text();
    d.content = bodyHtml();
    d.isToEveryone = m_bSeparateDelivery ? 1 : 0;
    d.type = type;
    // Everything typed in a row is kept, also what is no address yet.
    const auto addUsers = [&d](MailAddrEditBox* box, int userType) {
        QList<InBoxContactInfo> people;
        box->getKeptEntries(people);
        for (const InBoxContactInfo& p : people)
            d.users << MailDraftUser{p.uuid, p.address, userType};
    };
    // User types written here: 1 for To, 0 for the sender, 2 for copy, 3 for blind copy. With
    // separate delivery the copy rows are left out.
    addUsers(m_toBox, 1);
    d.users << MailDraftUser{getUserId(), getUserEmail(), 0};
    if (!m_bSeparateDelivery) {
        addUsers(m_copyBox, 2);
        addUsers(m_bccBox, 3);
    }
    for (const AttachItemInfo& a : qAsConst(m_attachList))
        d.files << draftFileOf(a, false);
    for (const AttachItemInfo& a : qAsConst(m_largeAttachList))
        d.bigFiles << draftFileOf(a, true);
    return d;
}

// Stores the window as a draft and returns whether the store accepted it. The types passed in are
// 0 for an ordinary save, 1 once a send has started and 2 after a failed send.
bool CreateNewMailWid::saveMailDraft(int type) {
    // Set before the store answers, so it records that a save was tried, not that it worked. From
    // then on closeEvent compares the window with the stored draft instead of treating the mail as
    // never saved.
    m_bDraftSaved = true;
    // Typed text is closed into entries before buildDraft reads the boxes.
    for (MailAddrEditBox* box : {m_toBox, m_copyBox, m_bccBox})
        box->finishTypedAddresses();
    return m_stores.mailDraftDb()->saveDraft(buildDraft(type));
}

void CreateNewMailWid::deleteMailDraft() { m_stores.mailDraftDb()->deleteDraft(m_draftId); }

// Tells closeEvent whether it may close without asking. If the lookup leaves `stored` empty the
// answer is still false, because the address list below holds at least the user's own address and
// the stored list none.
bool CreateNewMailWid::isDraftUnchanged() {
    MailDraft stored;
    m_stores.mailDraftDb()->getDraftById(stored, m_draftId);
    if (stored.title != m_ui->m_pThemeEdit->text() || stored.content != bodyHtml())
        return false;
    const auto kept = [](MailAddrEditBox* box) {
        QList<InBoxContactInfo> entries;
        box->getKeptEntries(entries);
        QStringList out;
        for (const InBoxContactInfo& e : qAsConst(entries))
            out << e.address;
        return out;
    };
    // Same order as in buildDraft. With a and b in To and c in copy the list is a, b, own address,
    // c; a different order here would report every draft as changed.
    QStringList addresses = kept(m_toBox);
    addresses << getUserEmail();
    addresses << kept(m_copyBox) << kept(m_bccBox);
    if (addresses.size() != stored.users.size())
        return false;
    for (int i = 0; i < addresses.size(); ++i)
        if (addresses.at(i) != stored.users.at(i).contact)
            return false;
    // Files are matched by position on url and local path; name, size and expiry play no part.
    const auto sameFiles = [](const QList<AttachItemInfo>& list, const QList<MailDraftFile>& files) {
        if (list.size() != files.size())
            return false;
        for (int i = 0; i < list.size(); ++i)
            if (files.at(i).url != list.at(i).path || files.at(i).path != list.at(i).localPath)
                return false;
        return true;
    };
    return sameFiles(m_attachList, stored.files) && sameFiles(m_largeAttachList, stored.bigFiles);
}

// Skips the save only when a save was already tried and the subject, body, To and copy hold
// nothing; before that first save even an empty window is stored.
void CreateNewMailWid::slotAutoSaveMailDraft() {
    if (m_bDraftSaved && m_ui->m_pThemeEdit->text().isEmpty() && bodyHtml().isEmpty() &&
        validAddrs(m_toBox).isEmpty() && validAddrs(m_copyBox).isEmpty())
        return;
    saveMailDraft(0);
}

void CreateNewMailWid::on_pushButton_SaveToDraft_clicked() {
    if (saveMailDraft(0))
        showTimedMessage(nullptr, tr("保存成功"), 2);
}

// ---- sending ----

ActEMailSendMailReq CreateNewMailWid::buildRequest() {
    ActEMailSendMailReq req;
    req.title = m_ui->m_pThemeEdit->text();
    if (m_bSeparateDelivery) {
        req.toEveryoneList = validAddrs(m_toBox);
    } else {
        req.toList = validAddrs(m_toBox);
        if (m_bShowCopy)
            req.copyList = validAddrs(m_copyBox);
        if (m_bShowBcc)
            req.bccList = validAddrs(m_bccBox);
    }
    // Large attachments travel as links inside the body; only the ordinary ones go into the file
    // lists below.
    req.content = bodyHtml() + largeAttachHtml(m_largeAttachList);
    // One attachment can add to several of the three lists, so the same index in two lists need
    // not mean the same file.
    for (const AttachItemInfo& a : qAsConst(m_attachList)) {
        if (!a.localPath.isEmpty())
            req.filePaths << a.localPath;
        if (!a.path.isEmpty())
            req.fileUrls << a.path;
        if (!a.id.isEmpty())
            req.fileIds << a.id;
    }
    return req;
}

// An address typed and not closed with a separator is sent like the others, and so is a name or
// short id of exactly one contact, as that contact's address; any other typed text stops the send
// rather than going unsent without a word.
bool CreateNewMailWid::finishTypedRecipients() {
    QList<MailAddrEditBox*> boxes{m_toBox};
    if (!m_bSeparateDelivery) {
        if (m_bShowCopy)
            boxes << m_copyBox;
        if (m_bShowBcc)
            boxes << m_bccBox;
    }
    // Every box is checked before any is changed, so a refused send leaves all typed text as it
    // was, with the offending field focused and selected.
    for (MailAddrEditBox* box : qAsConst(boxes))
        if (QLineEdit* typed = box->typedNonRecipient()) {
            showTimedMessage(nullptr, tr("请填写正确的邮箱号码"), 2);
            typed->setFocus(Qt::OtherFocusReason);
            typed->selectAll();
            return false;
        }
    for (MailAddrEditBox* box : qAsConst(boxes))
        box->finishTypedRecipients();
    return true;
}

// Returns true once the request is under way, not when the mail is delivered; the outcome arrives
// in slotDealWithSendMailCb. On false nothing is being sent by this call and the window stays open
// for editing.
bool CreateNewMailWid::sendMail() {
    // One send at a time: m_sendAct is non-null from the start of a request until its answer, a
    // failed start or a cancel.
    if (m_sendAct) {
        execOneButtonBox(this, tr("新建邮件"), tr("邮件发送中"), tr("确定"), 1);
        return false;
    }
    if (!finishTypedRecipients())
        return false;
    // This first request serves only the checks on recipients and subject.
    ActEMailSendMailReq req = buildRequest();
    if (req.toList.isEmpty() && req.toEveryoneList.isEmpty()) {
        showTimedMessage(nullptr, tr("请填写正确的邮箱号码"), 2);
        return false;
    }
    // A non-zero answer means back to editing; 0 goes on without a subject.
    if (req.title.isEmpty() && askTwoButtonBox(this, tr("新建邮件"), tr("您尚未填写邮件主题，继续发送？"),
                                               tr("继续发送"), tr("返回编辑"), 3))
        return false;
    for (QPointer<UploadAttachmentWidget>* w : {&m_uploadLargeWgt, &m_uploadWid}) {
        if (!*w)
            continue;
        (*w)->close();
        // The pointer is read again because closing may have destroyed the widget. One that is
        // still visible has refused to close, and the send stops with it.
        if (*w && (*w)->isVisible())
            return false;
        if (*w == m_uploadLargeWgt.data())
            slotCloseUploadLargeWgt();
        else if (*w)
            slotReleaseUploadWid();
    }
    // Built afresh so that the attachment lists are read as they stand after the upload windows
    // have closed.
    req = buildRequest();
    m_sendAct = new ActEmailSendMail;
    connect(m_sendAct, &ActEmailSendMail::sigGetHttpResult, this, &CreateNewMailWid::slotDealWithSendMailCb);
    const int result = m_sendAct->startSend(req);
    if (result == 0)
        return true;
    if (result == 1)
        execCloseBox(this, tr("发送邮件失败"), tr("附件大小超过限制（50M以内），请检查附件，重新发送"), 1);
    else
        execCloseBox(this, tr("发送邮件失败"), tr("附件中的文件打开失败，请检查附件，重新发送"), 1);
    // Without this reset the next attempt would stop at the check on top, and closeEvent would
    // take the window for one still sending.
    m_sendAct->deleteLater();
    m_sendAct = nullptr;
    return false;
}

// The window is hidden rather than closed, since it must live to receive the server's answer. The
// draft saved with type 1 keeps the mail until then: success deletes it, failure stores it again
// as type 2.
void CreateNewMailWid::on_cnmw_sendMailPb_clicked() {
    if (!sendMail())
        return;
    saveMailDraft(1);
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigInBoxSyncEnd();
    hide();
}

// Settles the state first and calls close() last, because closeEvent decides by m_bSent, m_sendAct
// and the stored draft. After a failure the fresh save lets closeEvent find nothing changed and
// close without a question.
void CreateNewMailWid::slotDealWithSendMailCb(ActEMailSendMailRsp rsp) {
    if (rsp.isSucced) {
        m_bSent = true;
        if (!m_draftId.isEmpty())
            deleteMailDraft();
    } else {
        if (rsp.bufferError == 2)
            execCloseBox(nullptr, tr("发送邮件失败"),
                         tr("邮件发送时打开附件中的文件失败，请检查附件，重新发送！"), 1);
        else
            askOneButtonBox(nullptr, tr("提示"), tr("邮件发送失败！"), tr("确定"), 1);
        saveMailDraft(2);
    }
    if (m_sendAct)
        m_sendAct->deleteLater();
    // Cleared before close(), or closeEvent would cancel a request that has already been answered.
    m_sendAct = nullptr;
    close();
}

// ---- closing ----

void CreateNewMailWid::closeAndSync(QCloseEvent* event) {
    if (SyncInBoxManager* sync = m_mailSync.data())
        sync->syncInBox();
    ComWidget::closeEvent(event);
}

void CreateNewMailWid::savedNotice() { showTimedMessage(nullptr, tr("保存成功"), 2); }

// The order of the cases matters: a sent mail closes at once, a send in progress is cancelled, and
// only then do the questions about unsaved text come. Each path either reaches the base class or
// ignores the event, which keeps the window open.
void CreateNewMailWid::closeEvent(QCloseEvent* event) {
    // "Saved" only after the store committed; otherwise the user hears of it and keeps the window.
    const auto saveOrStay = [this, event] {
        if (saveMailDraft(0)) {
            savedNotice();
            return true;
        }
        execCloseBox(this, tr("提示"), tr("草稿保存失败，请重试"), 1);
        event->ignore();
        return false;
    };
    if (m_bSent) {
        closeAndSync(event);
        return;
    }
    // Closing during a send cancels it without asking and leaves the stored draft alone.
    if (m_sendAct) {
        m_sendAct->cancel();
        m_sendAct->deleteLater();
        m_sendAct = nullptr;
        closeAndSync(event);
        return;
    }
    if (m_bFromDraft) {
        if (isDraftUnchanged()) {
            closeAndSync(event);
            return;
        }
        const int answer =
            execThreeChoiceBox(this, tr("草稿邮件"), tr("是否保存修改？"), tr("是"), tr("否"), tr("取消"), 7);
        // 0 saves and closes, 1 closes and leaves the draft as last stored, and any other answer
        // keeps the window.
        if (answer == 0) {
            if (saveOrStay())
                closeAndSync(event);
        } else if (answer == 1) {
            closeAndSync(event);
        } else {
            event->ignore();
        }
        return;
    }
    if (m_bDraftSaved) {
        if (isDraftUnchanged()) {
            closeAndSync(event);
            return;
        }
        // Here 0 is yes. Any other answer closes without saving, and the stored draft keeps its
        // last saved state.
        if (!askYesNoBox(this, tr("新邮件"), tr("是否保存修改？"), tr("是"), tr("否"), 3)) {
            if (!saveOrStay())
                return;
            hide();
        }
        closeAndSync(event);
        return;
    }
    // Reached only when no draft was opened or saved in this window, so there is nothing stored to
    // compare with and content alone decides whether to ask.
    if (!m_ui->m_pThemeEdit->text().isEmpty() || !bodyHtml().isEmpty() || !m_attachList.isEmpty()) {
        const int answer = execThreeChoiceBox(this, tr("新邮件"), tr("邮件是否保存至草稿箱?"), tr("是"),
                                              tr("否"), tr("取消"), 7);
        if (answer == 0) {
            if (!saveOrStay())
                return;
            hide();
            closeAndSync(event);
        } else if (answer == 1) {
            // Declining removes what the store may hold under this id, so the refused mail does
            // not turn up among the drafts.
            if (!m_draftId.isEmpty())
                deleteMailDraft();
            ComWidget::closeEvent(event);
        } else {
            event->ignore();
        }
        return;
    }
    if (!m_draftId.isEmpty())
        deleteMailDraft();
    ComWidget::closeEvent(event);
}
