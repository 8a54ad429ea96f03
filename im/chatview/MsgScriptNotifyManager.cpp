/*
 * Receives the transcript page's clicks as slots, most of them carrying a Base64 JSON envelope or
 * a plain path or address. Each slot decodes its text and checks what its action depends on, then
 * emits a signal for the owner or hands the work to the menu operations, the voice player, the
 * picture downloads or the desktop. Input that fails a check ends the slot silently. The paths
 * that may be opened are shared by all bridges in the process and must be recorded before a click
 * on them can work.
 */
#include "im/chatview/MsgScriptNotifyManager.h"

#include "api/ApiUrls.h"
#include "app/AudioPlayManager.h"
#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/MediaCache.h"
#include "app/Qv_PublicSignal.h"
#include "app/UrlOpener.h"
#include "im/chatview/ChatMenuOps.h"
#include "im/chatview/PictureDownloads.h"
#include "im/store/DBChatRecord.h"
#include "storage/UserStoreSource.h"
#include "web/ServiceAddress.h"
#include "web/WebOrigin.h"
#include "web/WebViewWin.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QMutex>
#include <QUrl>

namespace {

// Guards the set below, which is static: a path recorded once stays openable until the process
// ends.
QMutex g_pathsMutex;
QSet<QString>& openPaths() {
    static QSet<QString> paths;
    return paths;
}

// Used both when recording and when looking up, so that spellings of one path compare equal:
// "/a/./b/../c.txt" becomes "/a/c.txt". Changing it on one side only would make recorded paths
// unfindable.
QString cleanLocal(const QString& path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }
int number(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toInt(0); }

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString serviceHost() { return QUrl(getApiBaseUrl(0)).host(); }

// The last component of a name from a page, "\" read as "/"; empty for "", "." and "..".
QString safeFileName(const QString& name) {
    // "a\b/c.txt" gives "c.txt", while "dir/" gives an empty name, which callers treat as a
    // refusal.
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.mid(n.lastIndexOf(QLatin1Char('/')) + 1);
    if (n == QLatin1String(".") || n == QLatin1String("..") || n.contains(QChar(0)))
        return QString();
    return n;
}

} // namespace

MsgScriptNotifyManager::MsgScriptNotifyManager(const WebViewDeps& webViews, PictureDownloads& pictures,
                                               UserStoreSource& stores, ChatMenuOps* menuOps, QObject* parent)
    : QObject(parent), m_pictures(pictures), m_stores(stores), m_menuOps(menuOps), m_self(this),
      m_webViews(webViews) {}

MsgScriptNotifyManager::~MsgScriptNotifyManager() = default;

void MsgScriptNotifyManager::allowOpenPath(const QString& path) {
    if (path.isEmpty())
        return;
    QMutexLocker l(&g_pathsMutex);
    openPaths().insert(cleanLocal(path));
}

bool MsgScriptNotifyManager::isOpenPathAllowed(const QString& path) {
    if (path.isEmpty())
        return false;
    QMutexLocker l(&g_pathsMutex);
    return openPaths().contains(cleanLocal(path));
}

QJsonObject MsgScriptNotifyManager::decodeEnvelope(const QString& data) {
    QByteArray bytes = QByteArray::fromBase64(data.toUtf8());
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // The round trip through QString replaces malformed UTF-8, so the parser is given valid text.
    // A parse failure or a JSON array ends as an empty object, which most slots take as the signal
    // to stop.
    return QJsonDocument::fromJson(QString::fromUtf8(bytes).toUtf8()).object();
}

void MsgScriptNotifyManager::imageMouseClick(QString) {}

// A local picture opens directly. A web picture opens from the image cache, and is downloaded
// there first if it is absent, so the desktop viewer is only ever given a local file.
void MsgScriptNotifyManager::imageDoubleClick(QString fullPath) {
    const QUrl url(fullPath, QUrl::TolerantMode);
    if (url.isLocalFile()) {
        openPictureFile(url.toLocalFile());
        return;
    }
    if (!isWebAddress(url))
        return;
    const QString cache = imageCachePath(fullPath);
    if (QFileInfo::exists(cache)) {
        openPictureFile(cache);
        return;
    }
    ++m_pendingDownloads;
    // The callback captures this guarded pointer and not `this`, because the download may finish
    // after the bridge is destroyed.
    QPointer<MsgScriptNotifyManager> self = m_self;
    m_pictures.download(fullPath, cache, [self, cache](bool ok) {
        if (!self)
            return;
        --self->m_pendingDownloads;
        if (ok)
            self->openPictureFile(cache);
    });
}

bool MsgScriptNotifyManager::openPictureFile(const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    // The suffix and the content are tested separately: a script renamed to "x.png" fails the
    // reader, and picture data named "x.exe" fails here.
    if (suffix.isEmpty() || !QImageReader::supportedImageFormats().contains(suffix))
        return false;
    QImageReader reader(path);
    if (!reader.canRead())
        return false;
    return UrlOpener::openUrl(QUrl::fromLocalFile(path));
}

void MsgScriptNotifyManager::imageContextMenu(QString fullPath) { emit sigRightClickedOnImage(fullPath); }

void MsgScriptNotifyManager::MsgContextMenu(QString dataStr) {
    const QJsonObject o = decodeEnvelope(dataStr);
    if (o.isEmpty())
        return;
    // Fields absent from the envelope arrive as empty strings and zeros.
    emit sigRightClickedOnMsg(text(o, "msgId"), UserChatMsgType(number(o, "msgType")), text(o, "chatObjId"),
                              UserChatWidgetType(number(o, "winType")));
}

void MsgScriptNotifyManager::ContextMenu() { emit sigRightClicked(); }

void MsgScriptNotifyManager::openTaskDetail(QString taskId) {
    if (Qv_PublicSignal* hub = Qv_PublicSignal::instance())
        emit hub->sigViewTaskByShowid(taskId);
}

void MsgScriptNotifyManager::linksMouseClicked(QString urlPath) {
    const QString host = serviceHost();
    if (!host.isEmpty() && urlPath.contains(host)) {
        const QString name = safeFileName(urlPath);
        if (name.isEmpty())
            return;
        // The size is passed as 0 because a link carries none. This branch returns either way, so
        // a link taken here is not opened in the browser as well.
        if (m_menuOps)
            m_menuOps->saveAttachmentAs(urlPath, createUuidString(), name, 0, FILE_DOWN_FROM_OTHER);
        return;
    }
    // Completes what a user might type: "example.com" becomes an http address and passes the next
    // test, while a mail or file address does not.
    const QUrl url = QUrl::fromUserInput(urlPath);
    if (isWebAddress(url))
        UrlOpener::openUrl(url);
}

void MsgScriptNotifyManager::openFileClicked(QString urlPath) {
    // The page's text is only a key here: unless the same cleaned path was recorded through
    // allowOpenPath(), nothing is opened.
    if (isOpenPathAllowed(urlPath))
        UrlOpener::openUrl(QUrl::fromLocalFile(cleanLocal(urlPath)));
}

void MsgScriptNotifyManager::openFolderClicked(QString urlPath) {
    if (isOpenPathAllowed(urlPath))
        UrlOpener::openUrl(QUrl::fromLocalFile(cleanLocal(urlPath)));
}

void MsgScriptNotifyManager::resendFailMsg(QString msgJsStr) {
    QByteArray bytes = QByteArray::fromBase64(msgJsStr.toUtf8());
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Only a parse error stops the resend. Valid JSON without "msg" still emits the signal, with
    // an empty string.
    if (error.error != QJsonParseError::NoError)
        return;
    emit sigResendFailMsg(doc.object().value(QLatin1String("msg")).toString());
}

void MsgScriptNotifyManager::loadMoreMsg() { emit sigLoadMoreMsg(); }

void MsgScriptNotifyManager::openMsgMngr() { emit sigOpenMsgMngr(); }

void MsgScriptNotifyManager::downloadOfflineFile(QString data) {
    const QJsonObject o = decodeEnvelope(data);
    if (o.isEmpty())
        return;
    const QString name = safeFileName(text(o, "filename"));
    if (name.isEmpty() || !isWebAddress(QUrl(text(o, "url"))))
        return;
    const double size = o.value(QLatin1String("filesize")).toDouble();
    // JSON numbers are doubles, and converting one outside the range of quint64 is undefined. The
    // bound lies just below 2^64, about 1.845e19; 2048 stays 2048, while -5, a missing size or
    // 1e20 becomes 0.
    const quint64 bytes = size > 0 && size < 1.8e19 ? quint64(size) : 0;
    if (m_menuOps)
        m_menuOps->saveAttachmentAs(text(o, "url"), text(o, "fileid"), name, bytes, FILE_DOWN_FROM_CHAT);
}

void MsgScriptNotifyManager::playVoiceMsg(QString dataStr) {
    const QJsonObject o = decodeEnvelope(dataStr);
    if (o.isEmpty())
        return;
    const QString msgId = text(o, "msgId");
    const QString chatObjId = text(o, "chatObjId");
    const int winType = number(o, "winType");
    const QString url = text(o, "url");
    // Marking as read comes before the address and player checks, so it does not depend on
    // playback starting. The first argument is 1 for a single-user chat window type and 2 for any
    // other.
    if (DBChatRecord* store = m_stores.chatRecordDb())
        store->setReadedByIds(winType == USER_CHAT_WIDGET ? 1 : 2, QStringList{msgId});
    if (!isWebAddress(QUrl(url)))
        return;
    AudioPlayManager* player = AudioPlayManager::instance();
    if (!player) {
        qvLog()->print(3, "[MsgScriptNotifyManager] no voice player");
        return;
    }
    // The last argument tells the player which source it gets: false with the cached file, true
    // with the web address.
    const QString cache = voiceCachePath(url);
    if (QFileInfo::exists(cache))
        player->play(chatObjId, UserChatWidgetType(winType), msgId, cache, false);
    else
        player->play(chatObjId, UserChatWidgetType(winType), msgId, url, true);
}

void MsgScriptNotifyManager::openUnreadUserWin(QString dataStr) {
    const QJsonObject o = decodeEnvelope(dataStr);
    // Unlike the slots that test the menu operations last, this one has nothing else to do without
    // them.
    if (o.isEmpty() || !m_menuOps)
        return;
    m_menuOps->showGroupMsgUnreadList(text(o, "msgId"), text(o, "chatObjId"), number(o, "winType"));
}

void MsgScriptNotifyManager::openAppWebWin(QString dataStr) {
    const QJsonObject o = decodeEnvelope(dataStr);
    if (o.isEmpty())
        return;
    const QString address = text(o, "url");
    const QUrl url(address);
    if (!isWebAddress(url))
        return;
    // The token and the common parameters go only to the service's own pages (same scheme, host
    // and port as written, and a page path); any other address of the host may be a user's file.
    const bool own = ServiceAddress::isService(address) && WebOrigin::isTrusted(url);
    // Created without a parent and not kept here, so the delete-on-close attribute is what frees
    // it.
    auto* win = new WebViewWin(m_webViews);
    win->setAttribute(Qt::WA_DeleteOnClose);
    win->setWinTitle(QStringLiteral("详情"));
    win->show();
    // The order is address, common query for the service's own pages, then "param" exactly as the
    // envelope gave it, with no separator added.
    win->loadUrl(address + (own ? appendCommonQuery() : QString()) + text(o, "param"));
}

void MsgScriptNotifyManager::openSmsHelpWin() {
    if (m_menuOps)
        m_menuOps->showSmsPrompt();
}

void MsgScriptNotifyManager::showRestOfMessage(QString dataStr) {
    // Reads the envelope that MsgLongBody::control() wrote into the click handler. Malformed data
    // yields an empty id, and no signal is sent for it.
    const QString id = decodeEnvelope(dataStr).value(QLatin1String("msgId")).toString();
    if (!id.isEmpty())
        emit sigShowRestOfMessage(id);
}
