/*
 * Makes the pictures of one HTML text local in two passes. The constructor runs scan(), which
 * rewrites at once what needs no fetching and notes the rest in m_entries; start() then fetches
 * each distinct source through one item. The items report to complete(), which counts m_pending
 * down and, at zero, rewrites the noted tags, decorates links outside mode 0 and calls the
 * callback. The second pass finds tags by their exact text, so scan() has to return a noted tag
 * unchanged. The callback may delete the job, so no member is touched after it.
 */
#include "im/chatview/MsgShotImgDownload.h"

#include "api/ApiUrls.h"
#include "app/ChatTextHelpers.h"
#include "app/ImageTagScanner.h"
#include "app/MediaCache.h"
#include "im/chatview/MsgShotImgDownloadItem.h"

#include <QFileInfo>
#include <QHash>
#include <QRegExp>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace {
const QLatin1String kOpen("<img src=\"");
const QLatin1String kClose("\"/>");
const QLatin1String kCloseWide("\" style=\"max-width:100%;\"/>");
const QLatin1String kErrorTag("<img src=\"qrc:/public/imgerror.jpg\"/>");

QString fileTag(const QString& path, bool wide) {
    return kOpen + localFileUrl(path) + (wide ? kCloseWide : kClose);
}
} // namespace

MsgShotImgDownload::MsgShotImgDownload(MsgImageDownloadQueue& queue, const QString& html, const QString& key,
                                       Callback callback, void* context, int mode, QObject* parent)
    : QObject(parent), m_queue(queue), m_html(html), m_key(key), m_mode(mode), m_context(context),
      m_callback(callback) {
    scan();
}

MsgShotImgDownload::~MsgShotImgDownload() {
    // Deferred, as an item may be inside its callback now; detached first, as a download may
    // answer before the deletion runs.
    for (MsgShotImgDownloadItem* item : m_items) {
        item->detach();
        item->deleteLater();
    }
}

void MsgShotImgDownload::scan() {
    // Any other mode notes nothing, so start() reports the HTML exactly as it came.
    if (m_mode < 0 || m_mode > 2)
        return;
    const QString host = QUrl(getApiBaseUrl(0)).host();
    m_html = rewriteImageTags(m_html, [&](const QString& t, const QString& s) -> QString {
        const QUrl url(s, QUrl::TolerantMode);
        const bool http = url.scheme() == QLatin1String("http");
        const bool localFile = url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
        if (m_mode == 0) {
            // mid(3) drops the scheme letters but keeps the colon: qrc:/public/a.png becomes
            // :/public/a.png. Mode 1 below converts the other way.
            if (s.left(5) == QLatin1String("qrc:/"))
                return kOpen + s.mid(3) + kClose;
            if (http) {
                m_entries.append({t, s, QString()});
                return t;
            }
            if (localFile)
                return kOpen + url.toLocalFile() + kClose;
            if (QFileInfo::exists(s))
                return kOpen + s + kClose;
            // A source that no case above accepts loses its tag, as the replacement is empty.
            return QString();
        }
        if (m_mode == 1) {
            if (s.left(2) == QLatin1String(":/"))
                return QLatin1String("<img src=\"qrc") + s + kClose;
            // Has to precede the plain http case: a picture already in the cache is used straight
            // away and makes no entry.
            if (http && QFileInfo::exists(imageCachePath(s)))
                return fileTag(imageCachePath(s), true);
            if (http) {
                m_entries.append({t, s, QString()});
                return t;
            }
            if (localFile)
                return fileTag(url.toLocalFile(), true);
            return kErrorTag;
        }
        // Pictures whose address contains the service's own host stay as they are. The isEmpty()
        // test is needed because contains() is true for an empty host, which would keep every
        // picture from being noted.
        if (s.startsWith(QLatin1String("http")) && (host.isEmpty() || !s.contains(host)))
            m_entries.append({t, s, QString()});
        return t;
    });
}

void MsgShotImgDownload::start() {
    if (m_entries.isEmpty()) {
        if (m_callback)
            m_callback(m_key, m_html, m_context);
        return;
    }
    QStringList sources;
    for (const Entry& e : m_entries)
        sources << e.src;
    // Tags may share an address: a.png twice and b.png once give three entries but two items, and
    // m_pending is 2. The full count is set before any item starts, so one that answers at once
    // cannot bring it to zero early.
    sources.removeDuplicates();
    std::sort(sources.begin(), sources.end());
    m_pending = sources.size();
    for (const QString& src : sources) {
        // The items have no parent: "this" is only the context handed back to itemDone, and the
        // destructor deletes them through m_items. The empty path of mode 0 ends at the same cache
        // file, which the item fills in itself.
        auto* item = new MsgShotImgDownloadItem(m_queue, src, m_mode == 0 ? QString() : imageCachePath(src),
                                                &MsgShotImgDownload::itemDone, this);
        m_items.append(item);
    }
    // Started after the list is complete: a cached picture reports inside startIfMissing.
    const QList<MsgShotImgDownloadItem*> items = m_items;
    // Walks a copy, as the last report may delete this job and m_items with it. That can happen in
    // the final round only, since m_pending needs a report from every item, so m_mode is still
    // readable in each round.
    for (MsgShotImgDownloadItem* item : items) {
        if (m_mode == 0)
            item->start();
        else
            item->startIfMissing();
    }
}

void MsgShotImgDownload::itemDone(bool ok, const QString& url, const QString& localPath, void* context) {
    static_cast<MsgShotImgDownload*>(context)->complete(ok, url, localPath);
}

void MsgShotImgDownload::complete(bool ok, const QString& url, const QString& localPath) {
    // A failed picture counts down too but gets no m_fetched entry, so its target below is empty:
    // mode 0 then drops the tag, the other modes show the error picture.
    --m_pending;
    if (ok)
        m_fetched.insert(url, localPath);
    if (m_pending != 0)
        return;
    QHash<QString, QString> rewritten;
    for (Entry& e : m_entries) {
        e.target = m_fetched.value(e.src);
        if (rewritten.contains(e.tag))
            continue;
        if (m_mode == 0)
            rewritten.insert(e.tag, e.target.isEmpty() ? QString() : kOpen + e.target + kClose);
        else
            rewritten.insert(e.tag, e.target.isEmpty() ? QString(kErrorTag) : fileTag(e.target, false));
    }
    m_html = rewriteImageTags(m_html, [&](const QString& t, const QString&) {
        const auto it = rewritten.constFind(t);
        return it == rewritten.constEnd() ? t : it.value();
    });
    if (m_mode != 0)
        m_html = decorateLinks(m_html);
    if (m_callback)
        m_callback(m_key, m_html, m_context);
}

QString MsgShotImgDownload::decorateLinks(const QString& html) {
    ImageTagScanner tags(html);
    QString out;
    int pos = 0;
    while (tags.next(pos)) {
        // Only the text between the tags is decorated; an address inside a src attribute would
        // otherwise be wrapped in a link and break the tag.
        out += decorateUrls(html.mid(pos, tags.position() - pos));
        out += tags.tag();
        pos = tags.position() + tags.length();
    }
    if (pos < html.size())
        out += decorateUrls(html.mid(pos));
    return out;
}

QString MsgShotImgDownload::decorateUrls(const QString& text) {
    // ".-:" and "*-." are ranges: the host part also takes "/", the path part "*" to ".".
    static const QRegExp pattern(
        QStringLiteral("((https?|news|gopher|telnet|ftp|file)://|www\\.)[A-Za-z0-9.-:]+"
                       "(/[A-Za-z0-9?&=;+!'()*-._~%\u4e00-\u9fa5\uff08\uff09]*)*"),
        Qt::CaseInsensitive);
    // QRegExp keeps the state of its last match in the object, so each call searches with its own
    // copy of the shared pattern.
    QRegExp re = pattern;
    QString out;
    int pos = 0;
    int at;
    while ((at = re.indexIn(text, pos)) >= 0) {
        const int len = re.matchedLength();
        // An empty match would leave pos where it is and repeat forever.
        if (len <= 0)
            break;
        out += decorateTaskIds(text.mid(pos, at - pos));
        const QString m = text.mid(at, len);
        QString anchor = QLatin1String("<a href=\"") + m +
                         QLatin1String("\" style=\"color:dodgerblue\" "
                                       "onclick=\"jsobject.linksMouseClicked(href)\" target=\"_blank\">") +
                         m + QLatin1String("</a>");
        anchor.replace(QLatin1String("<a href=\"www"), QLatin1String("<a href=\"http://www"));
        out += anchor;
        pos = at + len;
    }
    out += decorateTaskIds(text.mid(pos));
    return out;
}

QString MsgShotImgDownload::decorateTaskIds(const QString& text) { return linkTaskIds(text); }
