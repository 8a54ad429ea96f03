/*
 * Creates a transfer object for each accepted send, offer or offline download and files it in maps
 * that the rest of the code works from. Online transfers are held twice, by transport id to route
 * notifications and by peer to choose the rows shown; offline ones are held by peer only.
 * Transport callbacks pass through a signal to reach the manager's thread before they touch the
 * maps. The panel follows the conversation in view: the rows of its peer are shown, the others
 * hidden, and m_currentPeer remembers whose they are. Switching between online and offline makes a
 * new transfer object that takes over the existing row.
 */
#include "transfer/FileTransferManager.h"

#include "app/CommonHelpers.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/ChatDirectory.h"
#include "transfer/FileTransferCellWidget.h"
#include "transfer/FileTransferManagerWidget.h"
#include "transfer/FileTransferNames.h"
#include "transfer/FileTransferPrompts.h"
#include "transfer/OffLineFileTransfer.h"
#include "transfer/OnlineP2pFileTransfer.h"
#include "transfer/TransferChatOps.h"
#include "transfer/TransferWindowNotifier.h"
#include "transfer/udp/UdpTransport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

FileTransferManager* g_fileTransferManager = nullptr;

const char* const kCloseQuestion = "如果关闭窗口，会终止文件传输，是否要关闭窗口";

} // namespace

// Takes ownership of the transport, including one passed in, and deletes it in the destructor. The
// manager made last is the one instance() returns.
FileTransferManager::FileTransferManager(TransferChatOps& chats, QObject* parent, UdpTransport* transport)
    : QObject(parent), m_chats(chats), m_transport(transport ? transport : new UdpTransport) {
    g_fileTransferManager = this;
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance()) {
        connect(hub, &Qv_PublicSignal::sigSendFiles, this, &FileTransferManager::slotSendFiles);
        connect(hub, &Qv_PublicSignal::sigSendOfflineFiles, this, &FileTransferManager::slotSendOfflineFiles);
        connect(hub, &Qv_PublicSignal::sigFileOfflineDownload, this,
                &FileTransferManager::onFileOfflineDownload);
        connect(hub, &Qv_PublicSignal::sigUserStatusChange, this, &FileTransferManager::onChangeOnline);
    }
    // The transport emits this on its own threads: the connection queues it to this thread.
    connect(this, &FileTransferManager::sigSendFileNotify, this, &FileTransferManager::onSendFileNotify);
}

FileTransferManager::~FileTransferManager() {
    // The transport's threads may call back until it is gone.
    delete m_transport;
    m_transport = nullptr;
    // An online transfer normally sits in both maps, so the two lists name it twice; the set below
    // reduces that to one delete each.
    const QList<OnlineP2pFileTransfer*> online = m_onlineById.values() + m_onlineByPeer.values();
    const QList<OffLineFileTransfer*> offline = m_offlineByPeer.values();
    // The maps are emptied before the deletes, so a lookup made while a transfer is being
    // destroyed cannot return a dangling pointer.
    m_onlineById.clear();
    m_onlineByPeer.clear();
    m_offlineByPeer.clear();
    for (OnlineP2pFileTransfer* t : QSet<OnlineP2pFileTransfer*>(online.begin(), online.end()))
        delete t;
    for (OffLineFileTransfer* t : offline)
        delete t;
    // A panel placed in the chat window belongs to its parent widget and dies with it. Only one
    // that never got a parent is deleted here.
    if (m_panel && !m_panel->parent())
        delete m_panel.data();
    // A manager created later has taken over the pointer and must stay registered.
    if (g_fileTransferManager == this)
        g_fileTransferManager = nullptr;
}

FileTransferManager* FileTransferManager::instance() { return g_fileTransferManager; }

const ChatDirectory* FileTransferManager::directory() const { return m_chats.directory(); }

// The user id is read at this call, not in the constructor, so the session must hold it by now.
// The last argument comes back as the callback's context.
void FileTransferManager::startTransport() {
    m_transport->start(getUserId().toUtf8(), &FileTransferManager::transportNotifyCallback, this);
}

// Copies the text into a QByteArray, because the signal may be delivered after the caller's buffer
// is gone. Null text becomes an empty array, and a context that is no manager is ignored.
int FileTransferManager::transportNotifyCallback(int id, int type, int res, const char* json,
                                                 QObject* context) {
    auto* self = qobject_cast<FileTransferManager*>(context);
    if (!self)
        return 0;
    emit self->sigSendFileNotify(id, type, res, QByteArray(json ? json : ""));
    return 0;
}

// Several transfers can share one peer: two online sends and one offline send to the same uid give
// 3.
int FileTransferManager::transferCount(const QString& peer) const {
    return m_onlineByPeer.count(peer) + m_offlineByPeer.count(peer);
}

// The kind is compared as well as the id, so another sort of chat with an equal id does not count
// as the conversation with this user.
bool FileTransferManager::isCurrentWhisper(const QString& uid) const {
    int kind = 0;
    QString id;
    return m_chats.currentChat(kind, id) && kind == USER_CHAT_WIDGET && id == uid;
}

// Tells the user why a file is refused when it cannot be opened or is empty. The size is
// meaningful only when the result is true.
bool FileTransferManager::checkSendable(const QString& path, quint64& size) {
    FileTransferPrompts& prompts = FileTransferPrompts::current();
    // Read access is enough: a read-only file can be sent.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        prompts.notice(tr("提示"), tr("文件正被占用"), tr("确定"));
        return false;
    }
    f.close();
    const QFileInfo info(path);
    // Catches a file that disappeared between the open above and this look at it.
    if (!info.exists())
        return false;
    size = quint64(info.size());
    if (size == 0) {
        prompts.notice(tr("提示"), tr("不能传输大小为0字节的文件"), tr("确定"));
        return false;
    }
    return true;
}

void FileTransferManager::slotSendFiles(QString dstUid, QString fileName, FileTransferObjectType type) {
    const QString name = fileNameFromPath(fileName);
    quint64 size = 0;
    if (!checkSendable(fileName, size))
        return;
    const QString sizeText = formatFileSize(size);
    // The transport is asked first because the transfer needs its id. The path goes in the
    // system's file-name encoding so that it can be opened, the display name in UTF-8.
    const int id = m_transport->sendFile(dstUid.toUtf8(), QFile::encodeName(fileName), name.toUtf8(), 0, 0);
    if (id < 0) {
        // Nothing will ever move such a send: it fails now instead of leaving a row that waits.
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigFileOnlineTransfer(ONLINE_SEND_FAILED, dstUid, name, sizeText);
        return;
    }
    OnlineP2pFileTransfer::Setup s;
    s.objectType = type;
    s.peerUid = dstUid;
    s.fileName = name;
    s.filePath = fileName;
    s.fileSize = size;
    s.sizeText = sizeText;
    s.isReceiver = false;
    s.id = id;
    auto* t = new OnlineP2pFileTransfer(this, s);
    // Both inserts come before the row is made, because createTransferCell opens the panel when
    // the peer maps hold exactly one transfer. Inserted later, the first transfer would be counted
    // as zero.
    m_onlineById.insert(id, t);
    m_onlineByPeer.insert(dstUid, t);
    t->createCell();
    updateImChatCellFileShow();
}

// Needs no transport id, so the transfer is entered by peer only. It is in the map before start,
// and the rows are refreshed afterwards.
void FileTransferManager::slotSendOfflineFiles(QString dstUid, QString fileName,
                                               FileTransferObjectType type) {
    quint64 size = 0;
    if (!checkSendable(fileName, size))
        return;
    OffLineFileTransfer::Setup s;
    s.objectType = type;
    s.peerUid = dstUid;
    s.fileName = fileNameFromPath(fileName);
    s.filePath = fileName;
    s.fileSize = size;
    s.sizeText = formatFileSize(size);
    auto* t = new OffLineFileTransfer(this, s);
    m_offlineByPeer.insert(dstUid, t);
    t->start();
    updateImChatCellFileShow();
}

void FileTransferManager::onSendFloder(QString, QString) {}

// Status zero takes the transport offline; any other status counts as online.
void FileTransferManager::onChangeOnline(UserStatus status) {
    if (int(status) != 0)
        m_transport->goOnline();
    else
        m_transport->goOffline();
}

void FileTransferManager::onFileOfflineDownload(QString uid, QString filename, qulonglong size, QString url,
                                                FileTransferObjectType type) {
    OffLineFileTransfer::Setup s;
    s.objectType = type;
    s.peerUid = uid;
    // The name comes from outside, so it is passed through safeFileName before use. filePath holds
    // just that name at first, not a location on disk.
    s.fileName = FileTransferNames::safeFileName(filename);
    s.filePath = s.fileName;
    s.fileSize = size;
    s.sizeText = formatFileSize(size);
    s.url = url;
    s.isDownload = true;
    auto* t = new OffLineFileTransfer(this, s);
    m_offlineByPeer.insert(uid, t);
    t->start();
    updateImChatCellFileShow();
}

// Type 1 announces a new offer and is the only type that creates a transfer. The others go to the
// transfer with that id, and one whose transfer is no longer listed is dropped.
void FileTransferManager::onSendFileNotify(int id, int type, int res, QByteArray data) {
    if (type == 1) {
        onIncomingFile(id, data);
        return;
    }
    if (OnlineP2pFileTransfer* t = m_onlineById.value(id))
        t->onNotify(type, res, data);
}

void FileTransferManager::onIncomingFile(int id, const QByteArray& json) {
    // A repeated announcement must not make a second transfer, which would replace the first under
    // the same id.
    if (m_onlineById.contains(id))
        return;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject o = doc.object();
    const QString uid = o.value(QStringLiteral("uid")).toString();
    const ChatDirectory* dir = directory();
    if (!dir || !dir->findUser(uid, nullptr)) {
        // Nobody this client knows: neither shown nor answered; the sender's time runs out.
        return;
    }
    // Comes before the row is made and before the read state is decided, since both depend on
    // which conversation is current.
    m_chats.openOfferConversation(uid);
    bool ok = false;
    // The size is expected as decimal text, such as "1048576". A JSON number gives an empty string
    // here, so it fails to parse, like any other bad text, and the size becomes 0.
    const quint64 size = o.value(QStringLiteral("file_size")).toString().toULongLong(&ok);
    OnlineP2pFileTransfer::Setup s;
    s.objectType = FT_OBJECT_USER;
    s.id = id;
    s.peerUid = uid;
    s.fileName = FileTransferNames::safeFileName(o.value(QStringLiteral("file_name")).toString());
    s.isReceiver = true;
    s.fileSize = ok ? size : 0;
    s.sizeText = formatFileSize(s.fileSize);
    auto* t = new OnlineP2pFileTransfer(this, s);
    m_onlineById.insert(id, t);
    m_onlineByPeer.insert(uid, t);
    t->createCell();
    updateImChatCellFileShow();
    if (getHintVoiceNotice())
        FileTransferPrompts::current().playSound(QStringLiteral(":/sound/shake.wav"));
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    if (QWidget* window = m_chats.chatWindow(); hub && window) {
        // The offer counts as read only if the window is active and shows this very peer;
        // otherwise the unread number is updated.
        if (window->isActiveWindow() && isCurrentWhisper(uid))
            emit hub->sigChatObjMsgReaded(USER_CHAT_WIDGET, uid);
        else
            emit hub->sigUnreadMsgNumUpdate(USER_CHAT_WIDGET, uid);
    }
    if (hub)
        emit hub->sigLastSimpleChatMsg(uid, USER_CHAT_WIDGET, uid, QString(), MSG_TEXT, true);
}

// Makes the panel on first use, places it in the chat window if there is one, and returns the new
// row. The transfer must already be in its peer map, as the count below relies on it.
FileTransferCellWidget* FileTransferManager::createTransferCell(FileTransferCellInfo info, bool incoming,
                                                                FileTransferObjectType type,
                                                                const QString& peerUid) {
    QWidget* window = m_chats.chatWindow();
    if (!m_panel) {
        m_panel = new FileTransferManagerWidget;
        connect(m_panel, &FileTransferManagerWidget::sig_fileTransferManagerActivate, this,
                &FileTransferManager::sigFiletransfermanagerActivate);
        if (window) {
            QWidget* container = m_chats.transferContainer();
            // With a box layout the panel goes to the top of it; a container without one just
            // becomes the parent. With neither, the panel stays parentless and the destructor
            // deletes it.
            if (auto* box = qobject_cast<QBoxLayout*>(container ? container->layout() : nullptr))
                box->insertWidget(0, m_panel);
            else if (container)
                m_panel->setParent(container);
            if (TransferWindowNotifier* n = m_chats.windowNotifier()) {
                connect(n, &TransferWindowNotifier::cancelShownPeerAsked, this,
                        &FileTransferManager::cancelCurrentAllFileTransferJob);
                connect(n, &TransferWindowNotifier::shownChatChanged, this,
                        &FileTransferManager::slotNeedShowFileCellWidget);
            }
        }
    }
    if (window) {
        if (incoming) {
            FileTransferPrompts::current().flash(window);
            FileTransferPrompts::current().playSound(QStringLiteral(":/sound/shake.wav"));
        }
        // Exactly one transfer over all peers means this is the first, so the panel area is opened
        // once and not again for the second.
        if (m_onlineByPeer.size() + m_offlineByPeer.size() == 1)
            m_chats.toggleTransferPanel(true);
        // A transfer for a peer who is not in view gets its row but does not bring up the panel in
        // another conversation.
        m_chats.setTransferPanelVisible(isCurrentWhisper(peerUid));
    }
    // Replaces whatever the caller set: only an outgoing file to a single user can change between
    // online and offline.
    info.modeSwitchVisible = type == FT_OBJECT_USER && !incoming;
    return m_panel->addTransferCell(info);
}

// Applies the conversation in view to the rows after a transfer was added. Without a current chat
// nothing is shown, hidden or remembered.
void FileTransferManager::updateImChatCellFileShow() {
    int kind = 0;
    QString id;
    if (m_chats.currentChat(kind, id))
        slotNeedShowFileCellWidget(id);
}

// Hides the rows of all peers first and then shows those of the given one, so nothing of the
// previous conversation remains. An empty id just hides everything. A transfer without a row yet
// is passed over.
void FileTransferManager::slotNeedShowFileCellWidget(QString str) {
    for (OnlineP2pFileTransfer* t : qAsConst(m_onlineByPeer))
        if (FileTransferCellWidget* c = t->cell())
            c->hide();
    for (OffLineFileTransfer* t : qAsConst(m_offlineByPeer))
        if (FileTransferCellWidget* c = t->cell())
            c->hide();
    if (m_panel)
        m_panel->hide();
    if (!str.isEmpty() && transferCount(str) > 0) {
        if (m_panel)
            m_panel->show();
        for (OnlineP2pFileTransfer* t : m_onlineByPeer.values(str))
            if (FileTransferCellWidget* c = t->cell())
                c->show();
        for (OffLineFileTransfer* t : m_offlineByPeer.values(str))
            if (FileTransferCellWidget* c = t->cell())
                c->show();
    }
    // Stored even when the peer has no transfers, so that onTransferRemoved and the cancel of the
    // shown peer refer to the conversation now in view.
    m_currentPeer = str;
}

// Counts what is left, so the transfer must already be out of the peer map when this is called;
// otherwise it would count itself and the panel would stay.
void FileTransferManager::onTransferRemoved(const QString& uid) {
    if (transferCount(uid) > 0)
        return;
    if (!m_chats.chatWindow())
        return;
    // The last transfer of all closes the panel area. If others remain elsewhere, the panel is
    // only hidden.
    if (m_onlineByPeer.isEmpty() && m_offlineByPeer.isEmpty())
        m_chats.toggleTransferPanel(false);
    else if (uid == m_currentPeer)
        // Only the conversation in view loses its panel; another one keeps what it shows.
        m_chats.setTransferPanelVisible(false);
}

// Copies what the new transfer needs, including the size measured when the send began, and hands
// over the row so the user keeps the same one. The online transfer must still be alive here and is
// not taken out of its maps by this method.
void FileTransferManager::switchToOffline(OnlineP2pFileTransfer* online) {
    OffLineFileTransfer::Setup s;
    s.objectType = online->objectType();
    s.peerUid = online->peerUid();
    s.fileName = online->fileName();
    s.filePath = online->filePath();
    s.fileSize = online->fileSize();
    s.sizeText = online->sizeText();
    auto* t = new OffLineFileTransfer(this, s);
    m_offlineByPeer.insert(s.peerUid, t);
    t->attachCell(online->cell());
    updateImChatCellFileShow();
}

// The transport may refuse, so it is asked before anything is built. On refusal the row is
// released and the failure announced, and no online transfer exists.
void FileTransferManager::switchToOnline(OffLineFileTransfer* offline) {
    const int id = m_transport->sendFile(offline->peerUid().toUtf8(), QFile::encodeName(offline->filePath()),
                                         offline->fileName().toUtf8(), 0, 0);
    if (id < 0) {
        releaseTransferCell(offline->cell());
        if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
            emit hub->sigFileOnlineTransfer(ONLINE_SEND_FAILED, offline->peerUid(), offline->fileName(),
                                            offline->sizeText());
        return;
    }
    OnlineP2pFileTransfer::Setup s;
    s.objectType = offline->objectType();
    s.peerUid = offline->peerUid();
    s.fileName = offline->fileName();
    s.filePath = offline->filePath();
    s.fileSize = offline->fileSize();
    s.sizeText = offline->sizeText();
    s.isReceiver = false;
    s.id = id;
    auto* t = new OnlineP2pFileTransfer(this, s);
    // The existing row is reused; createCell would add a second one for the same file.
    t->attachCell(offline->cell());
    m_onlineById.insert(id, t);
    m_onlineByPeer.insert(s.peerUid, t);
    updateImChatCellFileShow();
}

bool FileTransferManager::askToCloseTransfers() {
    return FileTransferPrompts::current().question(tr("提示"), tr(kCloseQuestion), tr("是"), tr("否"));
}

// Asks once for all transfers of the peer. The result tells the caller whether there was nothing
// to ask about, the user chose to keep them, or they were cancelled.
CloseCheckState FileTransferManager::cancelUserFileTransferJob(const QString& uid) {
    if (uid.isEmpty() || transferCount(uid) == 0) {
        m_currentPeer = uid;
        return CLOSE_CHECK_NOTHING;
    }
    if (!askToCloseTransfers()) {
        m_currentPeer = uid;
        return CLOSE_CHECK_KEPT;
    }
    // values() returns a list of its own, so the loop stays valid when a cancel takes the transfer
    // out of the map. The other cancel loops rely on the same.
    for (OnlineP2pFileTransfer* t : m_onlineByPeer.values(uid))
        t->onFtcellCancelShowWidget();
    for (OffLineFileTransfer* t : m_offlineByPeer.values(uid))
        t->onFtcellCancelShowWidget();
    m_currentPeer.clear();
    return CLOSE_CHECK_CANCELLED;
}

// Covers every peer with a single question, and leaves all transfers running if the user says no.
CloseCheckState FileTransferManager::cancelAllFileTransferJob() {
    if (m_onlineByPeer.isEmpty() && m_offlineByPeer.isEmpty())
        return CLOSE_CHECK_NOTHING;
    if (!askToCloseTransfers())
        return CLOSE_CHECK_KEPT;
    for (OnlineP2pFileTransfer* t : m_onlineByPeer.values())
        t->onFtcellCancel();
    for (OffLineFileTransfer* t : m_offlineByPeer.values())
        t->onFtcellCancel();
    return CLOSE_CHECK_CANCELLED;
}

void FileTransferManager::cancelCurrentAllFileTransferJob() {
    if (m_currentPeer.isEmpty() || transferCount(m_currentPeer) == 0)
        return;
    if (!askToCloseTransfers())
        return;
    // Kept as a copy because a cancel can lead to slotNeedShowFileCellWidget, which rewrites
    // m_currentPeer, and the second loop must still work on the same peer.
    const QString peer = m_currentPeer;
    for (OnlineP2pFileTransfer* t : m_onlineByPeer.values(peer))
        t->onFtcellCancel();
    for (OffLineFileTransfer* t : m_offlineByPeer.values(peer))
        t->onFtcellCancel();
    m_currentPeer.clear();
}

// Ends an open save-as dialog before the row goes. deleteLater is needed because the row's own
// click handler may still be on the stack, waiting for that dialog, and uses its members when it
// resumes. A null row is accepted.
void FileTransferManager::releaseTransferCell(FileTransferCellWidget* cell) {
    if (!cell)
        return;
    cell->onPeerCancelled();
    cell->hide();
    cell->deleteLater();
}

// Only forgets the panel and deletes nothing. The next createTransferCell then builds a new one.
void FileTransferManager::resetTransferPanel() { m_panel = nullptr; }
