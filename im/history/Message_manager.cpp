/*
 * Shows one conversation's stored records page by page and exports them as text. A choice from
 * outside or from the list reaches getMessagerChange, which stores the id, type and name and calls
 * loadConversation; that counts the records, sets the pager and shows the last page, the newest
 * records. fetchPage fills m_records and showPage draws them, and the pager's signal repeats just
 * these two steps. Refreshing and finished deletions go through loadConversation again, so they
 * also end on the last page. The export reads the whole conversation into the same m_records
 * without redrawing the transcript.
 */
#include "im/history/Message_manager.h"

#include "app/ChatMessageHtml.h"
#include "app/CommonHelpers.h"
#include "app/CommonUtils.h"
#include "app/DirectoryLookup.h"
#include "app/FileLogger.h"
#include "app/MsgRecords.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "im/history/Change_page.h"
#include "im/history/HistoryOps.h"
#include "im/history/Message_show.h"
#include "im/history/Messager_list.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRegExp>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextStream>
#include <QTimer>

namespace {

// Appended by refresh and searched for by slotRevertShowTitle; both decode it with fromUtf8, so
// the two strings match.
const char kRefreshed[] = ": 已刷新";

QFrame* frame(QWidget* parent, const char* name, QFrame::Shape shape) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(shape);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

QLabel* line(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFixedHeight(1);
    return l;
}

} // namespace

Message_manager::Message_manager(HistoryOps* ops, const ChatViewContext& context, QWidget* parent)
    : ComWidget(parent), m_ops(ops), m_directory(context.directory), m_view(context) {
    connect(this, &Message_manager::deleteMessageManagerSelf, windowNotifier(),
            &StandaloneWindowNotifier::closed);
    // The notifier hears of successful loads only, while listeners of the window's own signal get
    // false as well.
    connect(this, &Message_manager::sigMsgContentWebLoaded, windowNotifier(), [this](bool ok) {
        if (ok)
            emit windowNotifier()->contentLoaded();
    });
    buildForm();
    QMetaObject::connectSlotsByName(this);
    const QSize size = clampToScreen(856, 591);
    resize(size);
    setWinTitle(tr("消息管理器"));
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/messagemanager.qss")));
}

Message_manager::~Message_manager() = default;

// The frames and their layouts are made first, then the four working widgets that go into them.
// Everything has a Qt parent, so the window's destruction frees it.
void Message_manager::buildForm() {
    QWidget* central = centralWidget();
    central->setObjectName(QStringLiteral("Message_manager"));
    auto* outer = new QVBoxLayout(central);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* border = frame(central, "message_manager_border_frame", QFrame::NoFrame);
    outer->addWidget(border);
    auto* column = new QVBoxLayout(border);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    QFrame* moFrame = frame(border, "mo_frame", QFrame::NoFrame);
    auto* moRow = new QHBoxLayout(moFrame);
    moRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    moRow->setSpacing(0);
    moRow->setContentsMargins(0, 0, 0, 0);
    auto* moButtons = new QHBoxLayout;
    moButtons->setObjectName(QStringLiteral("mo_horizontalLayout"));
    moButtons->setSpacing(0);
    moButtons->setContentsMargins(0, 0, 0, 0);
    moRow->addLayout(moButtons);
    moRow->addItem(new QSpacerItem(832, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(moFrame);
    column->addWidget(line(border, "up_line_label"));

    QFrame* showFrame = frame(border, "showframe", QFrame::StyledPanel);
    showFrame->setSizePolicy(showFrame->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    auto* showRow = new QHBoxLayout(showFrame);
    showRow->setObjectName(QStringLiteral("horizontalLayout"));
    showRow->setContentsMargins(3, 3, 3, 3);
    auto* splitter = new QSplitter(Qt::Horizontal, showFrame);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(4);
    splitter->setChildrenCollapsible(false);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle{background-color:white;}"));
    showRow->addWidget(splitter);
    // A widget created with a splitter as its parent becomes the next pane, so the order of
    // creation puts the list on the left and the transcript on the right. The list can be dragged
    // between 154 and 300 pixels wide.
    QFrame* listFrame = frame(splitter, "ml_frame", QFrame::StyledPanel);
    listFrame->setMinimumSize(154, 500);
    listFrame->setMaximumWidth(300);
    auto* listLayout = new QVBoxLayout(listFrame);
    listLayout->setObjectName(QStringLiteral("ml_verticalLayout"));
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* pageHost = new QWidget(splitter);
    pageHost->setObjectName(QStringLiteral("widget"));
    auto* pageLayout = new QGridLayout(pageHost);
    pageLayout->setObjectName(QStringLiteral("ms_gridLayout"));
    pageLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(showFrame);
    column->addWidget(line(border, "lower_line_label"));

    QFrame* lower = frame(border, "mm_lower_frame", QFrame::NoFrame);
    auto* lowerRow = new QHBoxLayout(lower);
    lowerRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    lowerRow->setSpacing(0);
    lowerRow->setContentsMargins(0, 0, 0, 0);
    lowerRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* pagerRow = new QHBoxLayout;
    pagerRow->setObjectName(QStringLiteral("cp_horizontalLayout"));
    pagerRow->setSpacing(0);
    pagerRow->setContentsMargins(0, 0, 0, 0);
    lowerRow->addLayout(pagerRow);
    column->addWidget(lower);

    m_operate = new Messagelog_operate(moFrame);
    m_operate->setFixedSize(314, 38);
    moButtons->addWidget(m_operate);
    connect(m_operate, &Messagelog_operate::sig_messageOperateType, this,
            &Message_manager::getMessLogOperate);
    m_list = new Messager_list(listFrame);
    listLayout->addWidget(m_list);
    connect(m_list, &Messager_list::messagerChange, this, &Message_manager::getMessagerChange);
    connect(m_list, &Messager_list::showChatWindow, this, &Message_manager::getShowChatWindow);
    m_pager = new Change_page(lower);
    m_pager->setFixedSize(252, 34);
    pagerRow->addWidget(m_pager);
    connect(m_pager, &Change_page::pageIndexChange, this, &Message_manager::getPageChange);
    m_show = new Message_show(m_view, pageHost);
    pageLayout->addWidget(m_show);
    connect(m_show, &Message_show::sigMsgContentWebLoaded, this, &Message_manager::getMsgContentLoaded);
    splitter->setStretchFactor(0, 1);
}

// The event stays accepted, so the window disappears, but it is not deleted here. That is left to
// whoever receives the signal, as the window host does with deleteLater.
void Message_manager::closeEvent(QCloseEvent* event) {
    Q_UNUSED(event);
    emit deleteMessageManagerSelf();
}

int Message_manager::recordKind() const {
    // The record table follows the conversation kind, so application conversations read theirs.
    return chatTypeCategory(m_chatType);
}

// 40 records make 2 pages, 41 make 3, and 0 make 0; loadConversation handles the empty case itself
// and gives the pager 1.
int Message_manager::pageCountFor(int records) { return records / kPageSize + (records % kPageSize ? 1 : 0); }

// An id the directory does not know still opens its conversation, with an empty name in the title.
// Every type other than USER_CHAT_WIDGET is looked up among the groups.
void Message_manager::setChatObject(const QString& id, UserChatWidgetType type) {
    DirectoryItem item;
    DirectoryLookup& contacts = m_directory;
    const bool found = type == USER_CHAT_WIDGET ? contacts.getUser(id, &item) : contacts.findGroup(id, &item);
    getMessagerChange(id, type, found ? item.name : QString());
}

void Message_manager::showConversation(const QString& chatObjId, int chatType) {
    setChatObject(chatObjId, UserChatWidgetType(chatType));
}

void Message_manager::reloadRecords() { slotDelRecordSuccessUpdate(); }

// A request for the user's own id is dropped and the current conversation stays. Otherwise all
// three fields must be set before loadConversation, which builds the title and the store queries
// from them.
void Message_manager::getMessagerChange(QString id, UserChatWidgetType type, QString name) {
    if (id == getUserId())
        return;
    m_chatObjId = id;
    m_chatType = type;
    m_name = name;
    m_list->selectConversation(id);
    loadConversation();
}

void Message_manager::loadConversation() {
    m_show->setTitleText(m_chatType == USER_CHAT_WIDGET
                             ? QStringLiteral("  与") + m_name + QStringLiteral("的聊天记录")
                             : QStringLiteral("  在") + m_name + QStringLiteral("的聊天记录"));
    // Cleared before the store is asked, so a failed read leaves an empty transcript and not the
    // previous conversation under the new title.
    m_show->clearContent();
    int count = 0;
    // A missing store or a failed count is treated as no records.
    DBChatRecord* db = m_view.stores.chatRecordDb();
    if (!db || !db->getRecordCount(recordKind(), m_chatObjId, count))
        count = 0;
    // Must be set before fetchPage, which uses it to choose the end of the table to read from.
    m_recordCount = count;
    if (count > 0) {
        const int pages = pageCountFor(count);
        // The pager does not announce this page, so it is fetched directly below. With 45 records
        // it is page 3, holding the last 5.
        m_pager->setPageCount(pages);
        if (fetchPage(pages))
            showPage();
    } else {
        m_show->showNoRecords();
        m_pager->setPageCount(1);
    }
}

// Leaves the page's records in m_records, oldest first whichever way they were read. The list is
// emptied first, so without a store, or when the read from the newest end fails, it stays empty.
bool Message_manager::fetchPage(int page) {
    m_records.clear();
    DBChatRecord* db = m_view.stores.chatRecordDb();
    if (!db)
        return false;
    // Pages count from 1, so page 4 starts at offset 60. A start at or beyond the count also takes
    // the ascending read, since counting from the newest end would give zero or a negative number
    // of rows.
    const int first = kPageSize * page - kPageSize;
    if (first < m_recordCount / 2 || first >= m_recordCount)
        return db->getRecordsAscending(recordKind(), m_chatObjId, first, kPageSize, m_records);
    // Pages in the newer half are read from the newest end: an offset from the oldest end makes
    // the store step through every older row first.
    const int end = qMin(m_recordCount, first + kPageSize);
    // With 100 records, page 4 covers offsets 60 to 79: end is 80, so 20 newer rows are skipped
    // and 20 read. On a short last page, such as offset 40 of 45, qMin cuts end to 45, so none is
    // skipped and 5 are read.
    QList<MsgSendInfo> newestFirst;
    if (!db->getRecordsNewestFirst(recordKind(), m_chatObjId, m_recordCount - end, end - first, newestFirst))
        return false;
    // Turned round so that both ways of reading hand showPage the same order.
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        m_records.append(*it);
    return true;
}

// Draws whatever fetchPage left in m_records, replacing the transcript. A record that cannot be
// converted is skipped and the rest still appear.
void Message_manager::showPage() {
    m_show->clearContent();
    const QString own = getUserId();
    for (const MsgSendInfo& record : qAsConst(m_records)) {
        MsgInformation msg;
        // Set before the conversion, so these values stand wherever it leaves a field alone.
        msg.font.family = QStringLiteral("微软雅黑");
        msg.font.pointSize = 10;
        msg.msgType = MSG_TEXT;
        msg.chatType = USER_CHAT_WIDGET;
        if (!storedRecordToMsgInformation(m_directory, record, m_chatType, msg))
            continue;
        // Only text, voice and transfers depend on who sent them; notices are appended the same
        // way for any sender. Other types are not drawn.
        switch (msg.msgType) {
        case MSG_TEXT:
        case MSG_VOICE:
        case MSG_TRANSFER:
            if (record.senderId == own)
                m_show->appendOwnMsg(msg, true);
            else
                m_show->appendPeerMsg(msg, true);
            break;
        case MSG_LOCAL_NOTICE_OK:
        case MSG_LOCAL_NOTICE_FAIL:
        case MSG_LOCAL_NOTICE_102:
            m_show->appendSysNotice(msg);
            break;
        case MSG_LOCAL_NOTICE_103:
        case MSG_LOCAL_NOTICE_104:
            m_show->appendSysTip(msg);
            break;
        case MSG_SYS_GROUP_NOTIFY:
            m_show->appendCenterNotice(msg);
            break;
        default:
            break;
        }
    }
}

// When the fetch fails the transcript keeps the page it showed, because only showPage clears it.
void Message_manager::getPageChange(int value) {
    if (fetchPage(value))
        showPage();
}

void Message_manager::getMessLogOperate(MoType value) {
    switch (value) {
    case MoFlush:
        refresh();
        break;
    // Nothing is reloaded here: the transcript changes when the deletion is reported through
    // slotDelRecordSuccessUpdate.
    case MoDelete:
        if (m_ops)
            m_ops->deleteAllChatRecords(*this, m_chatObjId, m_chatType);
        else
            qvLog()->print(3, "[im] history: deleting all records is not available");
        break;
    case MoExport:
        exportConversation();
        break;
    }
}

// The mark is added after loadConversation has rebuilt the title, so quick repeated refreshes do
// not pile up marks. The timer is bound to the window and does not fire once it is destroyed.
void Message_manager::refresh() {
    loadConversation();
    m_show->setTitleText(m_show->titleText() + QString::fromUtf8(kRefreshed));
    QTimer::singleShot(3000, this, &Message_manager::slotRevertShowTitle);
}

void Message_manager::slotRevertShowTitle() {
    const QString title = m_show->titleText();
    const QString mark = QString::fromUtf8(kRefreshed);
    // The appended mark is the last occurrence, since refresh puts it at the end. If the title has
    // been rebuilt meanwhile, as after a change of conversation, none is found and the title
    // stays.
    const int at = title.lastIndexOf(mark);
    if (at >= 0)
        m_show->setTitleText(title.left(at));
}

void Message_manager::slotDelRecordSuccessUpdate() { loadConversation(); }

// Removing one record can remove a page: 41 records less one leave 40, and 3 pages become 2. The
// full reload recounts them and opens the last page.
void Message_manager::slotDelOneRecordSuccessUpdate() { loadConversation(); }

void Message_manager::getShowChatWindow(UserChatWidgetType type, QString id) {
    emit showChatWindow(type, id);
}

void Message_manager::getMsgContentLoaded(bool value) { emit sigMsgContentWebLoaded(value); }

// A conversation between two users is named after both, the own name first; if the directory lacks
// the user, that part is empty. Other conversations use their own name alone.
QString Message_manager::exportFileName() const {
    if (m_chatType == USER_CHAT_WIDGET) {
        DirectoryItem self;
        const QString ownName = m_directory.getUser(getUserId(), &self) ? self.name : QString();
        return ownName + QStringLiteral("与") + m_name + QStringLiteral("的聊天记录.txt");
    }
    return m_name + QStringLiteral("聊天记录.txt");
}

void Message_manager::exportConversation() {
    const QString path = askExportPath(getSaveAsPath() + QStringLiteral("/") + exportFileName());
    if (path.isEmpty())
        return;
    setSaveAsPath(path);
    exportTo(path);
}

// Being virtual, it lets a subclass supply the path without a dialog. An empty answer makes
// exportConversation stop before it stores a path or opens a file.
QString Message_manager::askExportPath(const QString& initialPath) {
    QFileDialog dialog(this, tr("另存为"), initialPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setNameFilter(QStringLiteral("Text Files (*.txt)"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// The steps depend on their order. Line breaks are converted first, because the tag removal would
// drop them. Entities are decoded last, so that a "<" the sender typed, which arrives as &lt;, is
// not taken for the start of a tag.
QString Message_manager::htmlToText(const QString& html) {
    QString text = html;
    text.replace(QRegExp(QStringLiteral("<br>")), QStringLiteral("\r\n"));
    text.remove(QRegExp(QStringLiteral("<[^img][^>]*>")));
    QRegExp image(QStringLiteral("\\<img[^\\>]*src\\s*=\\s*\"([^\"]*)\"[^\\>]*\\>"));
    image.setMinimal(true);
    // The search runs over an unchanged copy, so its positions stay valid while text changes
    // length. Each replacement covers all equal image tags at once; when the search reaches a
    // repeat, there is nothing left to replace.
    const QString scanned = text;
    for (int pos = image.indexIn(scanned); pos >= 0;
         pos = image.indexIn(scanned, pos + qMax(1, image.matchedLength())))
        text.replace(image.cap(0), QStringLiteral("[图片]"));
    // The display form escapes what the sender typed; a text file shows it as typed.
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // Has to be last: a typed "&lt;" is stored as "&amp;lt;" and comes out as "&lt;" again.
    // Decoding the ampersand first would turn it into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// An existing file is overwritten. The result tells only whether the file could be opened; without
// a store it is left empty.
bool Message_manager::exportTo(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    // Chinese names and texts must survive whatever locale the program was started in.
    out.setCodec("UTF-8");
    // The displayed page's records give way to the whole conversation here. The transcript is not
    // redrawn, and the next page change fetches its own records again.
    m_records.clear();
    DBChatRecord* db = m_view.stores.chatRecordDb();
    if (db)
        db->getRecordsOfChat(recordKind(), m_chatObjId, m_records);
    for (const MsgSendInfo& record : qAsConst(m_records)) {
        MsgInformation msg;
        msg.font.family = QStringLiteral("微软雅黑");
        msg.font.pointSize = 10;
        if (!storedRecordToMsgInformation(m_directory, record, m_chatType, msg))
            continue;
        const QString time =
            htmlToText(msg.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) + QStringLiteral("   ");
        // The sender's name goes through htmlToText too, so escaped characters in it come out as
        // plain ones. Notices replace this prefix below.
        QString who = htmlToText(msg.senderName + QStringLiteral(" : "));
        QString body;
        // Voice messages and transfers become a fixed phrase, the latter with the file name. The
        // two tip types are written like text, under the sender's name.
        switch (msg.msgType) {
        case MSG_TEXT:
        case MSG_LOCAL_NOTICE_103:
        case MSG_LOCAL_NOTICE_104:
            body = htmlToText(wholeDisplayHtml(msg));
            break;
        case MSG_VOICE:
            body = htmlToText(QStringLiteral("发送语音消息"));
            break;
        case MSG_TRANSFER:
            body = htmlToText(QStringLiteral("发送离线文件：") + msg.fileName);
            break;
        case MSG_LOCAL_NOTICE_OK:
        case MSG_LOCAL_NOTICE_FAIL:
        case MSG_LOCAL_NOTICE_102: {
            who = htmlToText(QStringLiteral("系统提示 : "));
            // "打开文件" and "打开所在文件夹" are controls of the window, not words of the notice.
            static const QRegularExpression openLinks(QStringLiteral(
                "\\s*<span [^>]*onclick=\"jsobject\\.open(?:File|Folder)Clicked[^>]*>[^<]*</span>"));
            // The links go before htmlToText runs, because it drops the tags but would keep the
            // words between them.
            body = htmlToText(QString(msg.displayHtml).remove(openLinks));
            break;
        }
        default:
            // Continues the record loop, so no time or name is written for a type without text.
            // Group notifications, which the transcript does show, are left out this way.
            continue;
        }
        // One entry reads time, three spaces, name, " : " and body; the second line break leaves
        // an empty line between entries.
        out << time << who << body << "\n\n";
    }
    // The stream has a buffer of its own, which is emptied into the file before the file is
    // closed.
    out.flush();
    file.close();
    return true;
}
