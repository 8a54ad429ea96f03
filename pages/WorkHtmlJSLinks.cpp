// The link, file, post, editor, login and page-cache requests of the work pages.
#include "pages/WorkHtmlJS.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

#include "api/ApiUrls.h"
#include "app/FileLogger.h"
#include "app/Qv_PublicSignal.h"
#include "app/UrlOpener.h"
#include "pages/AlonePageManager.h"
#include "pages/PageServices.h"
#include "web/PageRequests.h"

namespace {
// A missing key, or a value that has no text form such as a list of maps, gives an empty string,
// so the handlers below pass empty text on instead of failing.
QString text(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toString(); }

// QUuid writes its text inside braces; without them the id is 36 characters, hyphens included.
// Each call makes a new one, so two downloads of the same link get different ids.
QString freshFileId() {
    return QUuid::createUuid().toString().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

// The first API host as "host[:port]".
QString firstApiHost() {
    // With an https base the separator is found at index 5 and the text is kept from index 8; a
    // base without a scheme is kept whole.
    QString base = getApiBaseUrl(0);
    const int scheme = base.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        base = base.mid(scheme + 3);
    // Every trailing slash goes, because clickHyperlink() appends a path that begins with one; a
    // doubled slash would keep its comparison from matching.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

qulonglong decimalSize(const QVariant& v) {
    if (v.type() == QVariant::Double) {
        const double d = v.toDouble();
        return d >= 0 && d < 1.8e19 ? qulonglong(d) : 0;
    }
    bool ok = false;
    const qulonglong n = v.toString().toULongLong(&ok, 10);
    return ok ? n : 0;
}

void copyTextToClipboard(const QString& value) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // The clipboard takes ownership of the mime data, so it must not be deleted here. Both forms
    // are set so that rich-text and plain-text targets can each paste the value.
    auto* data = new QMimeData;
    data->setHtml(value);
    data->setText(value);
    clipboard->setMimeData(data, QClipboard::Clipboard);
}
} // namespace

// Either singleton may be null, so each case that uses one tests it first and otherwise drops the
// request. Cases that emit this object's own signals need neither. A code without a case does
// nothing.
void WorkHtmlJS::dispatchLinks(int code, const QVariantMap& p) {
    Qv_PublicSignal* hub = Qv_PublicSignal::instance();
    AlonePageManager* pages = AlonePageManager::instance();
    switch (code) {
    case 1:
        if (!hub)
            break;
        // Only the view "detail" is opened as a task by id; any other view name is handed to
        // link_to unchanged.
        if (text(p, "view") == QLatin1String("detail"))
            emit hub->sigViewTaskById(text(p, "id"));
        else
            emit hub->link_to(text(p, "title"), text(p, "id"), text(p, "view"));
        break;
    case 3:
        getAttachment(p);
        break;
    case 9:
        emit sigRightClicked(text(p, "imagesrc"));
        break;
    case 10:
        openTaskResource(text(p, "url"));
        break;
    case 11:
        clickHyperlink(text(p, "href"));
        break;
    case 13:
        if (hub)
            hub->slotOpenChatWin(USER_CHAT_WIDGET, text(p, "userid"));
        break;
    case 28:
        if (hub)
            emit hub->link_to(text(p, "title"), text(p, "id"), QStringLiteral("report_detail"));
        break;
    case 29:
        if (hub)
            emit hub->link_to(text(p, "title"), text(p, "id"), QStringLiteral("culturalwall_detail"));
        break;
    case 30:
    case 38:
    case 43:
        emit sigCloseWin();
        break;
    case 32:
        if (pages)
            pages->showCreatePost(postKind(text(p, "type")));
        break;
    case 35:
        if (hub)
            emit hub->link_to_preview(text(p, "id"));
        break;
    case 36:
        emit sigLogin(text(p, "id"));
        break;
    case 37:
        emit sigLoginAfterReg(text(p, "id"), text(p, "password"));
        break;
    case 39:
        if (pages)
            pages->showServiceTerms(text(p, "href"));
        break;
    case 40:
        emit sigDownloadTemplete(text(p, "href"));
        break;
    case 41:
        emit sigDownloadAccountList(text(p, "href"));
        break;
    // Both flags are read as integers: a missing key converts to 0 and so means false.
    case 42:
        emit sigRightClickedInEditor(p.value(QStringLiteral("hashtml")).toInt() != 0,
                                     p.value(QStringLiteral("hasselected")).toInt() != 0, text(p, "editor"));
        break;
    case 44:
        if (hub)
            emit hub->sigRefreshCultureWall();
        break;
    // Leads to the same view as code 29, but the id comes under the key "uuid" instead of "id".
    case 46:
        if (hub)
            emit hub->link_to(text(p, "title"), text(p, "uuid"), QStringLiteral("culturalwall_detail"));
        break;
    // Data that is absent or not an object becomes an empty map, and nothing is saved. The braces
    // keep the local variable out of the later case labels, which could not jump over its
    // initialisation.
    case 47: {
        const QVariantMap data = p.value(QStringLiteral("data")).toMap();
        if (data.isEmpty())
            break;
        PageRequests::saveCacheData(data);
        break;
    }
    case 48:
        emit sigGetCacheData(p.value(QStringLiteral("data")).toStringList());
        break;
    case 57:
        downloadFile(p);
        break;
    default:
        break;
    }
}

// Copying comes first because it needs no window manager. Any other action must be exactly
// "download" or "open"; the rest is ignored before the size is even read.
void WorkHtmlJS::getAttachment(const QVariantMap& p) {
    const QString action = text(p, "action");
    const QString url = text(p, "url");
    if (action == QLatin1String("copyurl")) {
        copyTextToClipboard(url);
        return;
    }
    const bool download = action == QLatin1String("download");
    if (!download && action != QLatin1String("open"))
        return;
    AlonePageManager* pages = AlonePageManager::instance();
    if (!pages)
        return;
    const qulonglong size = decimalSize(p.value(QStringLiteral("filesize")));
    if (download)
        pages->saveAttachmentAs(url, text(p, "fileid"), text(p, "filename"), size, FILE_DOWN_FROM_WORK_PAGE);
    else
        pages->openAttachment(url, text(p, "fileid"), text(p, "filename"), size, FILE_DOWN_FROM_WORK_PAGE);
}

void WorkHtmlJS::clickHyperlink(const QString& href) {
    // The host carries no scheme here, so http and https links to the file service both match.
    const QString service = firstApiHost() + QStringLiteral("/qtask/api/file/down/");
    if (href.contains(service)) {
        // The file name is whatever follows the last slash: a link ending in "/down/a.xlsx" is
        // saved as "a.xlsx". A link gives no file id or size, hence the new id and the 0.
        const int cut = href.lastIndexOf(QLatin1Char('/'));
        const QString name = href.mid(cut + 1);
        if (AlonePageManager* pages = AlonePageManager::instance())
            pages->saveAttachmentAs(href, freshFileId(), name, 0, FILE_DOWN_FROM_OTHER);
        return;
    }
    UrlOpener::openWebLink(href);
}

void WorkHtmlJS::downloadFile(const QVariantMap& p) {
    QString url = text(p, "url");
    // A url that does not begin with "http" is taken as a path on the first API base. The two are
    // joined as they stand, with no slash added between them.
    if (!url.startsWith(QLatin1String("http")))
        url = getApiBaseUrl(0) + url;
    if (AlonePageManager* pages = AlonePageManager::instance())
        pages->saveAttachmentAs(url, freshFileId(), text(p, "name"), 0, FILE_DOWN_FROM_OTHER);
}

// Looked up afresh on each call rather than cached, so callers must test the result every time.
PageServices* WorkHtmlJS::pageServices() {
    const AlonePageManager* pages = AlonePageManager::instance();
    return pages ? pages->services() : nullptr;
}

void WorkHtmlJS::openTaskResource(const QString& url) {
    if (PageServices* services = pageServices())
        services->openTaskResource(url);
    else
        PageServices::logMissing("openTaskResource");
}
