/*
 * Builds the transcript's right-click menu and carries out its items. The page first reports what
 * lies under the pointer, a picture or a message, and slotRightClicked then opens a message menu
 * or a selection menu from those notes. The items work from the remembered message id,
 * conversation and picture path, and read the message again from the store when chosen. Work that
 * ends later (forwarding, deleting, saving) carries its own copy of the ids, because another right
 * click overwrites the remembered ones. Copying runs the HTML through a fixed chain of clean-up
 * passes.
 */
#include "im/chatview/MsgContentMenu.h"

#include "app/ChatMessageHtml.h"
#include "app/ChatTextHelpers.h"
#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/ImRecords.h"
#include "app/MsgRecords.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/actions/ActIMDelete.h"
#include "im/chatview/ChatMenuOps.h"
#include "im/chatview/MsgContentWebView.h"
#include "im/chatview/MsgShotImgDownloadItem.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"
#include "transfer/ActSaveFileToDocumentCenter.h"
#include "ui/frame/MainMenuLook.h"
#include "ui/frame/MessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QRegExp>
#include <QUrl>

namespace {

const char kTip[] = "提示";

QRegExp minimalCi(const QString& pattern) {
    QRegExp re(pattern, Qt::CaseInsensitive);
    re.setMinimal(true);
    return re;
}

// The copy passes below run over whatever a colleague sent: each is one scan, left to right. A
// pattern search there ("<[^>]*>" and the like) scans to the end again from every "<" that is
// never closed, so a body of "<" alone would hold the main thread for minutes.

// Removes each "<div class=\"time\"" up to the next "</div>".
QString withoutTimeLines(const QString& html) {
    const QLatin1String open("<div class=\"time\"");
    const QLatin1String close("</div>");
    QString out;
    int pos = 0;
    for (int at; (at = html.indexOf(open, pos, Qt::CaseInsensitive)) >= 0;) {
        const int end = html.indexOf(close, at + open.size(), Qt::CaseInsensitive);
        // An unclosed time line ends the pass: the rest, its opening tag included, is copied
        // unchanged by the last append.
        if (end < 0)
            break;
        out += html.midRef(pos, at - pos);
        pos = end + close.size();
    }
    out += html.midRef(pos);
    return out;
}

// Each tag starting "<br" becomes a line end.
QString brTagsToLineEnds(const QString& html) {
    QString out;
    int pos = 0;
    for (int at; (at = html.indexOf(QLatin1String("<br"), pos, Qt::CaseInsensitive)) >= 0;) {
        // The search starts after "<br", so "<br>", "<br/>" and "<br style=...>" all match:
        // "a<br/>b" becomes "a", a line end, "b".
        const int end = html.indexOf(QLatin1Char('>'), at + 3);
        if (end < 0)
            break;
        out += html.midRef(pos, at - pos);
        out += QLatin1String("\r\n");
        pos = end + 1;
    }
    out += html.midRef(pos);
    return out;
}

// Removes every tag but those whose name starts with i, m or g (pictures, as the copy keeps them).
QString withoutTagsButImages(const QString& html) {
    QString out;
    int pos = 0;
    // A "<" that is the very last character has no letter to judge, so the loop ends there and it
    // stays as text.
    for (int at = html.indexOf(QLatin1Char('<')); at >= 0 && at + 1 < html.size();) {
        const QChar first = html.at(at + 1).toLower();
        if (first == QLatin1Char('i') || first == QLatin1Char('m') || first == QLatin1Char('g')) {
            // Only the search moves on; pos stays, so the kept tag is copied along with the text
            // up to the next removed tag. "<p>hi</p><img src=x>" gives "hi<img src=x>".
            at = html.indexOf(QLatin1Char('<'), at + 1);
            continue;
        }
        const int end = html.indexOf(QLatin1Char('>'), at + 2);
        if (end < 0)
            break; // no later tag is closed either
        out += html.midRef(pos, at - pos);
        pos = end + 1;
        at = html.indexOf(QLatin1Char('<'), pos);
    }
    out += html.midRef(pos);
    return out;
}

// Where the value of a head picture's mntag="…" starts inside the tag [from, tagEnd), with
// `valueEnd` at its closing quote; -1 when this tag has none, -2 when no later tag can have one
// either (no closing quote left).
int headMarkValue(const QString& html, int from, int tagEnd, int& valueEnd) {
    const QLatin1String mark("mntag");
    const QStringRef tag(&html, from, tagEnd - from);
    // A mark without ="..." after it, such as the word inside another attribute, is passed over
    // and the search resumes one character later.
    for (int m, offset = 0; (m = tag.indexOf(mark, offset, Qt::CaseInsensitive)) >= 0; offset = m + 1) {
        int i = from + m + mark.size();
        while (i < html.size() && html.at(i).isSpace())
            ++i;
        if (i >= html.size() || html.at(i) != QLatin1Char('='))
            continue;
        ++i;
        while (i < html.size() && html.at(i).isSpace())
            ++i;
        if (i >= html.size() || html.at(i) != QLatin1Char('"'))
            continue;
        // The quote is sought in the whole text and not just inside the tag, since tagEnd is
        // merely the first ">" and a name may itself contain one.
        valueEnd = html.indexOf(QLatin1Char('"'), i + 1);
        return valueEnd < 0 ? -2 : i + 1;
    }
    return -1;
}

// Each head picture (an <img> with mntag="name") becomes its name on a line of its own.
QString headMarksToLines(const QString& html) {
    QString out;
    int pos = 0;
    int from = 0;
    for (int at; (at = html.indexOf(QLatin1String("<img"), from, Qt::CaseInsensitive)) >= 0;) {
        const int tagEnd = html.indexOf(QLatin1Char('>'), at + 4);
        if (tagEnd < 0)
            break;
        int valueEnd = -1;
        const int value = headMarkValue(html, at + 4, tagEnd, valueEnd);
        if (value == -2)
            break;
        if (value < 0) {
            // A picture starting inside this tag would look at the same marks.
            from = tagEnd + 1;
            continue;
        }
        // The tag's real end is the first ">" after the value: in mntag="a>b" the ">" found
        // earlier belongs to the name. With the name Ann, the whole tag becomes a line end, "Ann"
        // and another line end.
        const int end = html.indexOf(QLatin1Char('>'), valueEnd + 1);
        if (end < 0)
            break; // no later tag is closed either
        out += html.midRef(pos, at - pos);
        out += QLatin1String("\r\n");
        out += html.midRef(value, valueEnd - value);
        out += QLatin1String("\r\n");
        pos = from = end + 1;
    }
    out += html.midRef(pos);
    return out;
}

void logSkipped(const char* what) { qvLog()->print(3, "[im] %s: not available", what); }

void showCloseBox(const QString& title, const QString& text) { execCloseBox(nullptr, title, text, 1); }

} // namespace

// The view is the QObject parent, so this object goes with it and m_view can be used without a
// check. ops may be null; the steps that need it then log and do nothing more.
MsgContentMenu::MsgContentMenu(MsgContentWebView* view, DirectoryLookup& directory,
                               MsgImageDownloadQueue& pictures, UserStoreSource& stores, ChatMenuOps* ops)
    : QObject(view), m_view(view), m_directory(directory), m_pictures(pictures), m_stores(stores),
      m_ops(ops) {}

// The menu is made without a parent, so it is deleted here and takes its actions with it. Document
// saves still running are deleted too.
MsgContentMenu::~MsgContentMenu() {
    delete m_menu;
    qDeleteAll(m_fileSaves);
}

// m_clock, when set, replaces the system time, so the pairing of clicks can be driven by a chosen
// clock.
qint64 MsgContentMenu::now() const { return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch(); }

// Times are in milliseconds and the limit is exclusive: a note made at 1000 still counts at 1099
// but not at 1100.
bool MsgContentMenu::withinPairingWindow(qint64 recordedMs, qint64 nowMs) { return nowMs - recordedMs < 100; }

// Only takes a note; no menu opens here. It has to arrive before slotRightClicked, and less than
// 100 ms before the menu is built, for the picture items to appear.
void MsgContentMenu::slotRightClickedOnImage(QString path) {
    m_imagePath = path;
    m_imageClickTime = now();
}

// Notes the message under the pointer. These four values are what the menu's slots work on later,
// and they stay set after the menu is released, until the next right click on a message.
void MsgContentMenu::slotRightClickedOnMsg(QString msgId, UserChatMsgType msgType, QString chatObjid,
                                           UserChatWidgetType winType) {
    m_msgId = msgId;
    m_msgType = msgType;
    m_chatObjId = chatObjid;
    m_winType = winType;
    m_msgClickTime = now();
}

// A fresh message note wins over selected text. An older note is ignored, so a click beside any
// message falls back to the selection, and with nothing selected no menu opens.
void MsgContentMenu::slotRightClicked() {
    const QString selected = m_view->selectedHtml();
    if (!m_msgId.isEmpty() && withinPairingWindow(m_msgClickTime, now())) {
        showMsgMenu(m_msgType);
        return;
    }
    if (!selected.isEmpty())
        showSelectionMenu(findSelectedImage(selected));
}

// Uses deleteLater because the slots call this while one of the menu's own actions is still
// emitting triggered; a plain delete would destroy the sender in the middle of its signal.
void MsgContentMenu::releaseMenu() {
    for (QAction** a : {&m_copyImageAction, &m_selectionCopyAction, &m_saveImageAction, &m_forwardAction,
                        &m_downloadAction, &m_saveToDocAction}) {
        if (*a)
            (*a)->deleteLater();
        *a = nullptr;
    }
    if (m_menu)
        m_menu->deleteLater();
    m_menu = nullptr;
    // These actions are children of the menu and are deleted with it; their pointers are cleared
    // so that none is left dangling.
    m_transferToTaskAction = nullptr;
    m_copyAction = nullptr;
    m_deleteAction = nullptr;
    m_copyImageLinkAction = nullptr;
}

// The action belongs to m_menu, so the menu must exist before this is called.
QAction* MsgContentMenu::addItem(const QString& text, void (MsgContentMenu::*slot)()) {
    auto* action = new QAction(text, m_menu);
    connect(action, &QAction::triggered, this, slot);
    m_menu->addAction(action);
    return action;
}

// Looks up the message of the last right click. False when the user's chat store is unavailable or
// has no such record, so callers must check before using record.
bool MsgContentMenu::readMessage(MsgSendInfo& record) const {
    DBChatRecord* store = m_stores.chatRecordDb();
    return store && store->getRecordById(chatTypeCategory(m_winType), m_msgId, record);
}

// Goes one step further than readMessage and turns the record into its display form, using the
// session type stored in the record, not the one noted at the click.
bool MsgContentMenu::readDisplayMessage(MsgSendInfo& record, MsgInformation& msg) const {
    return readMessage(record) &&
           storedRecordToMsgInformation(m_directory, record,
                                        static_cast<UserChatWidgetType>(record.sessionType), msg);
}

// Items depend on the type: MSG_TEXT gets task, forward, copy and delete, MSG_VOICE only forward
// and delete, MSG_TRANSFER forward, copy, delete, download and save to documents. The SMS and
// picture items have further conditions.
void MsgContentMenu::showMsgMenu(int msgType) {
    releaseMenu();
    m_menu = new QMenu;
    takeMainMenuLook(m_menu);
    if (msgType == MSG_TEXT) {
        m_transferToTaskAction = addItem(tr("转任务"), &MsgContentMenu::slotTransferToTask);
        MsgSendInfo record;
        QString text;
        // The SMS item needs a body that converts to text, a USER_CHAT_WIDGET conversation and the
        // signed-in user as the sender. The text travels in the action's data, where slotSendSMS
        // picks it up.
        if (readMessage(record) && bodyToDisplayLines(record.body, text) && m_winType == USER_CHAT_WIDGET &&
            record.senderId == getUserId()) {
            QAction* sms = addItem(tr("发送免费短信"), &MsgContentMenu::slotSendSMS);
            sms->setData(text);
        }
    }
    if (msgType == MSG_TEXT || msgType == MSG_VOICE || msgType == MSG_TRANSFER)
        m_forwardAction = addItem(tr("转发"), &MsgContentMenu::slotForwardMsg);
    if (msgType != MSG_VOICE)
        m_copyAction = addItem(tr("复制"), &MsgContentMenu::slotCopyMsg);
    m_deleteAction = addItem(tr("删除"), &MsgContentMenu::slotDeleteMsg);
    if (msgType == MSG_TRANSFER) {
        m_downloadAction = addItem(tr("下载"), &MsgContentMenu::slotDownloadOfflieFile);
        m_saveToDocAction = addItem(tr("保存到我的文档"), &MsgContentMenu::slotSaveFileToServer);
    }
    // The path alone is not enough: it survives from earlier clicks and is also set by
    // findSelectedImage, so the time shows whether the picture belongs to this click.
    if (!m_imagePath.isEmpty() && withinPairingWindow(m_imageClickTime, now())) {
        m_menu->addSeparator();
        m_copyImageAction = addItem(tr("复制图片"), &MsgContentMenu::slotMenuImgCopy);
        m_saveImageAction = addItem(tr("图片另存为"), &MsgContentMenu::slotMenuImgSave);
        m_copyImageLinkAction = addItem(tr("复制图片链接"), &MsgContentMenu::slotMenuImgLinkAddressSave);
    }
    // popup returns at once, so the menu has to live on in m_menu after this method ends.
    m_menu->popup(QCursor::pos());
}

// When hasImage is true, findSelectedImage has already put the address into m_imagePath, which
// slotMenuImgSave reads.
void MsgContentMenu::showSelectionMenu(bool hasImage) {
    releaseMenu();
    m_menu = new QMenu;
    takeMainMenuLook(m_menu);
    m_selectionCopyAction = addItem(tr("复制"), &MsgContentMenu::slotMenuRichTextCopy);
    if (hasImage)
        m_saveImageAction = addItem(tr("另存为"), &MsgContentMenu::slotMenuImgSave);
    m_menu->popup(QCursor::pos());
}

// Stores the first selected picture that is not a head picture in m_imagePath. For <img
// src="h.png" mntag="Ann"><img src="a.png"> it skips the first and stores "a.png". When it finds
// none, m_imagePath keeps its old value.
bool MsgContentMenu::findSelectedImage(const QString& selectedHtml) {
    QRegExp img = minimalCi(QStringLiteral("\\<img[^\\>]*src\\s*=\\s*\"([^\"]*)\"[^\\>]*\\>"));
    const QRegExp headMark = minimalCi(QStringLiteral("mntag=\"[^\"]*\""));
    for (int pos = img.indexIn(selectedHtml); pos >= 0;
         pos = img.indexIn(selectedHtml, pos + img.matchedLength())) {
        if (!img.cap(0).contains(headMark)) {
            m_imagePath = img.cap(1);
            return true;
        }
        if (img.matchedLength() <= 0)
            break;
    }
    return false;
}

// The order matters. Time lines go while their div tags still exist, and breaks become line ends
// before the tag pass, which would delete "<br>". Head pictures come after it, as it keeps them.
// <p>a<br/>b</p> ends as a<br>b.
QString MsgContentMenu::toCopyHtml(const QString& html) {
    QString out = withoutTimeLines(html);
    out = brTagsToLineEnds(out);
    out = withoutTagsButImages(out);
    out = headMarksToLines(out);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return out;
}

// Breaks are turned into line ends before tags are removed, and entities are decoded only
// afterwards, so an escaped &lt;b&gt; survives as the text <b> instead of being removed as a tag.
QString MsgContentMenu::clipboardPlainText(const QString& html) {
    QString text = html;
    text.replace(QRegExp(QStringLiteral("<br>"), Qt::CaseInsensitive), QStringLiteral("\r\n"));
    text.remove(QRegExp(QStringLiteral("<(.)[^>]*>")));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""), Qt::CaseInsensitive);
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
    return text;
}

// Offers both forms, so a rich editor can take the HTML and a plain one the text. The clipboard
// takes ownership of mime, so it must not be deleted here.
void MsgContentMenu::setClipboardHtml(const QString& html) {
    auto* mime = new QMimeData;
    mime->setHtml(html);
    mime->setText(clipboardPlainText(html));
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void MsgContentMenu::slotMenuRichTextCopy() {
    setClipboardHtml(toCopyHtml(m_view->selectedHtml()));
    releaseMenu();
}

// Selected text takes precedence over the clicked message. If the message can't be read, the
// clipboard keeps its content.
void MsgContentMenu::slotCopyMsg() {
    if (!m_view->selectedHtml().isEmpty()) {
        slotMenuRichTextCopy();
        return;
    }
    MsgSendInfo record;
    MsgInformation msg;
    if (readDisplayMessage(record, msg))
        setClipboardHtml(toCopyHtml(wholeDisplayHtml(msg)));
    releaseMenu();
}

// Copies a reference to the picture, not its pixels: the tag passes through toCopyHtml because its
// name starts with "i". The plain-text form drops the tag and so carries no address.
void MsgContentMenu::slotMenuImgCopy() {
    setClipboardHtml(
        toCopyHtml(QStringLiteral("<img src=\"") + m_imagePath +
                   QStringLiteral("\" style=\"font-family: 微软雅黑; font-size: 10pt; font-style: normal; "
                                  "font-weight: normal; background-color: rgb(209, 238, 252); "
                                  "max-width: 100%;\">")));
    releaseMenu();
}

void MsgContentMenu::slotMenuImgLinkAddressSave() {
    auto* mime = new QMimeData;
    mime->setText(m_imagePath);
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    releaseMenu();
}

// The selector may stay open while the user right-clicks elsewhere, so the message id and
// conversation are saved under a token of their own. Several selectors can be open at once without
// mixing up their messages.
void MsgContentMenu::slotForwardMsg() {
    Selector s;
    s.token = m_nextToken++;
    s.msgId = m_msgId;
    s.winType = m_winType;
    m_selectors << s;
    releaseMenu();
    if (!m_ops) {
        logSkipped("forward selector");
        dropSelector(s.token);
        return;
    }
    // The selector can outlast this view; the guarded pointer turns a late answer into a no-op.
    QPointer<MsgContentMenu> self(this);
    const int token = s.token;
    m_ops->openForwardSelector(
        [self, token](const QList<ForwardChoice>& list) {
            if (self)
                self->chosenForward(token, list);
        },
        [self, token] {
            if (self)
                self->dropSelector(token);
        });
}

// Sends the message once per target that a conversation reaches. A group (20001) and a mail
// contact (0) chosen together give one forwardMsg call. A token already dropped forwards nothing.
void MsgContentMenu::chosenForward(int token, const QList<ForwardChoice>& list) {
    for (const Selector& s : qAsConst(m_selectors)) {
        if (s.token != token)
            continue;
        for (const ForwardChoice& choice : list) {
            if (choice.chatType == 0)
                continue;
            if (m_ops)
                m_ops->forwardMsg(s.msgId, s.winType, choice.chatType, choice.id);
            else
                logSkipped("forward");
        }
        break;
    }
    // The entry is removed only after the loop, which holds a reference into m_selectors.
    dropSelector(token);
}

void MsgContentMenu::dropSelector(int token) {
    for (int i = 0; i < m_selectors.size(); ++i) {
        if (m_selectors.at(i).token == token) {
            m_selectors.removeAt(i);
            return;
        }
    }
}

// For the listed types the service is asked first, and the message stays in the transcript until
// it agrees. Other types, and messages that can't be read, are removed locally straight away.
void MsgContentMenu::slotDeleteMsg() {
    MsgSendInfo record;
    MsgInformation msg;
    const bool found = readDisplayMessage(record, msg);
    const int type = msg.msgType;
    if (found && (type == MSG_TEXT || type == MSG_VOICE || type == MSG_TRANSFER || type == MSG_OA ||
                  type == MSG_SYS_GROUP_NOTIFY)) {
        ActIMDeleteAllReq req;
        req.uuid = getUserId();
        req.chatObjectId = msg.chatObjId;
        req.messageId = msg.msgId;
        req.sessionType = msg.chatType;
        req.devType = 1;
        auto* act = new ActIMDelete;
        act->setParam(req);
        connect(act, &ActIMDelete::sigGetHttpResult, this, &MsgContentMenu::slotDeleteMsgFromService);
        act->setAutoDelete(true);
        act->start();
        releaseMenu();
        return;
    }
    deleteLocally(m_chatObjId, m_msgId, m_winType);
    releaseMenu();
}

// Shared by the direct path and the service's reply, so it takes the ids as arguments: by the time
// a reply arrives, m_msgId may name another message. Without a store, the block is still removed
// and the notices still go out.
void MsgContentMenu::deleteLocally(const QString& chatObjId, const QString& msgId,
                                   UserChatWidgetType winType) {
    if (DBChatRecord* store = m_stores.chatRecordDb())
        store->deleteRecord(chatTypeCategory(winType), msgId);
    emit sigDeleteOneMsg(chatObjId, msgId, winType);
    m_view->removeMsgBlock(msgId);
    announceUpdatedChatMessage(chatObjId, winType);
}

// The ids come from the reply, not from the last click. On failure nothing is removed locally.
void MsgContentMenu::slotDeleteMsgFromService(ActIMDeleteAllRsp rsp) {
    if (rsp.success) {
        deleteLocally(rsp.chatObjectId, rsp.messageId, static_cast<UserChatWidgetType>(rsp.sessionType));
        return;
    }
    QMessageBox::warning(nullptr, tr(kTip), tr("删除消息失败"), QMessageBox::Ok);
}

void MsgContentMenu::slotDownloadOfflieFile() {
    MsgSendInfo record;
    MsgInformation msg;
    // The stored record must itself be a MSG_TRANSFER; the type noted at the click isn't relied
    // on. An unreadable message and one without a file id get different messages.
    if (readMessage(record) && record.recordType == MSG_TRANSFER &&
        storedRecordToMsgInformation(m_directory, record, static_cast<UserChatWidgetType>(record.sessionType),
                                     msg)) {
        if (msg.fileId.isEmpty()) {
            showCloseBox(tr(kTip), tr("消息解析失败！"));
        } else if (m_ops) {
            m_ops->saveAttachmentAs(msg.fileUrl, msg.fileId, msg.fileName, static_cast<quint64>(msg.fileSize),
                                    FILE_DOWN_FROM_CHAT);
        } else {
            logSkipped("attachment download");
        }
    } else {
        showCloseBox(tr(kTip), tr("消息获取失败！"));
    }
    releaseMenu();
}

void MsgContentMenu::slotSaveFileToServer() {
    // One save per message at a time: a second request is dropped while the first runs. The entry
    // goes when the save finishes, so the file can be saved again later.
    if (m_fileSaves.contains(m_msgId)) {
        releaseMenu();
        return;
    }
    MsgSendInfo record;
    MsgInformation msg;
    if (readMessage(record) && record.recordType == MSG_TRANSFER &&
        storedRecordToMsgInformation(m_directory, record, static_cast<UserChatWidgetType>(record.sessionType),
                                     msg)) {
        if (msg.fileId.isEmpty()) {
            showCloseBox(tr(kTip), tr("消息解析失败！"));
        } else {
            auto* act = new ActSaveFileToDocumentCenter;
            // Registered before start, so that documentSaveFinished finds the entry however soon
            // the callback comes.
            m_fileSaves.insert(m_msgId, act);
            QPointer<MsgContentMenu> self(this);
            const QString msgId = m_msgId;
            act->setReq(msg.fileId, QString(), [self, msgId](bool ok, QString text) {
                if (self)
                    self->documentSaveFinished(msgId, ok, text);
            });
            act->start();
        }
    } else {
        showCloseBox(tr(kTip), tr("消息获取失败！"));
    }
    releaseMenu();
}

// Runs inside the action's own callback, hence deleteLater. The entry is taken out before the box
// opens, and text is added only to the failure message.
void MsgContentMenu::documentSaveFinished(const QString& msgId, bool ok, const QString& text) {
    if (ActSaveFileToDocumentCenter* act = m_fileSaves.take(msgId))
        act->deleteLater();
    showCloseBox(tr(kTip), ok ? tr("文件已成功添加到我的文档！") : tr("添加到我的文档失败！") + text);
}

void MsgContentMenu::slotMenuImgSave() {
    const QUrl url(m_imagePath, QUrl::TolerantMode);
    const QString suggested = getSaveAsPath() + QStringLiteral("阔文图片") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                              QStringLiteral(".png");
    const QString chosen =
        QFileDialog::getSaveFileName(nullptr, tr("保存图像"), suggested, tr("PNG图像(*.png);;所有文件(*)"));
    setSaveAsPath(chosen);
    if (chosen.isEmpty()) {
        releaseMenu();
        return;
    }
    // A local picture is re-encoded as PNG whatever suffix was chosen, while an http one is handed
    // to a download item. Any other scheme ends in the box that shows the address.
    if (url.isLocalFile()) {
        const QString local = url.toLocalFile();
        if (QFileInfo::exists(local))
            QImage(local).save(chosen, "PNG");
        else
            showCloseBox(tr(kTip), tr("无法保存图片文件，原始图片已经删除或损坏！"));
    } else if (url.scheme() == QLatin1String("http")) {
        auto* item = new MsgShotImgDownloadItem(m_pictures, m_imagePath, chosen,
                                                &MsgContentMenu::imageSaveFinished, this, this);
        // Listed before start, so that imageSaveFinished can find and release it even if it
        // finishes at once.
        m_imageSaves << item;
        item->start();
    } else {
        showCloseBox(tr(kTip), tr("资源路径解析失败：") + m_imagePath);
    }
    releaseMenu();
}

// A plain callback: context is the menu object given to the download item. The finished item is
// found by its address and released with deleteLater, since it may still be the caller.
void MsgContentMenu::imageSaveFinished(bool ok, const QString& url, const QString&, void* context) {
    auto* self = static_cast<MsgContentMenu*>(context);
    if (!ok)
        showCloseBox(tr(kTip), tr("无法保存图片文件，原始图片已经删除或损坏！"));
    for (int i = 0; i < self->m_imageSaves.size(); ++i) {
        if (self->m_imageSaves.at(i)->url() == url) {
            self->m_imageSaves.takeAt(i)->deleteLater();
            break;
        }
    }
}

void MsgContentMenu::slotTransferToTask() {
    MsgSendInfo record;
    QString content;
    if (readMessage(record)) {
        content = removeFaceImages(stripBodyHeader(record.body));
    }
    // The title is the text before the first "<br>", while the content keeps everything: "Buy
    // milk<br>two litres" gives the title "Buy milk". Without a break both are the same, and for
    // an unreadable message both are empty.
    const int br = content.indexOf(QStringLiteral("<br>"));
    const QString title = br >= 0 ? content.left(br) : content;
    releaseMenu();
    if (m_ops)
        m_ops->showCreateTaskFromText(title, content, 7);
    else
        logSkipped("new task");
}

void MsgContentMenu::slotSendSMS() {
    // sender() is set only while a signal is being delivered, so this works as a slot of the SMS
    // action and a direct call ends in the failure box.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) {
        showCloseBox(tr(kTip), tr("发送免费短信失败"));
        return;
    }
    const QString text = action->data().toString();
    if (m_ops)
        m_ops->showSendSms(m_chatObjId, text);
    else
        logSkipped("free SMS");
}
