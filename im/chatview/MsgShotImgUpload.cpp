/*
 * Sends the local pictures of one HTML text to the server and puts the returned addresses into the
 * tags. start() scans the text into m_entries, makes one item per distinct source and starts them
 * all; each reports to complete(), which rewrites the HTML when the last one is in. Scanning waits
 * for start(), so the scan mode and the callback have to be set before it. As the callback may
 * delete the job, it comes last.
 */
#include "im/chatview/MsgShotImgUpload.h"

#include "app/ChatTextHelpers.h"
#include "app/MediaCache.h"
#include "app/UserPaths.h"
#include "im/chatview/MsgShotImgUploadItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegExp>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {
const QLatin1String kShotOpen("<img src=\"");
const QLatin1String kShotClose("\"/>");
// The target of each entry until its upload succeeds. It only marks a failure and is not written
// into the HTML.
const QLatin1String kFailed("qrc:/public/imgerror.jpg");
} // namespace

MsgShotImgUpload::MsgShotImgUpload(const QString& key, const QString& html, void* context, QObject* parent)
    : QObject(parent), m_html(html), m_key(key), m_context(context) {}

MsgShotImgUpload::~MsgShotImgUpload() {
    // An upload still running is abandoned with its item; its result is never reported, also when
    // it answers before the deferred deletion runs.
    for (MsgShotImgUploadItem* item : m_items) {
        item->detach();
        item->deleteLater();
    }
}

void MsgShotImgUpload::scan() {
    if (m_mode != 0 && m_mode != 1)
        return;
    QRegExp tag(imageTagPattern(), Qt::CaseInsensitive);
    // Minimal matching keeps one match from running on to the end of a later tag.
    tag.setMinimal(true);
    int pos = 0;
    int at;
    while ((at = tag.indexIn(m_html, pos)) >= 0) {
        pos = at + tag.matchedLength();
        const QString t = tag.cap(0);
        const QString s = tag.cap(1);
        if (m_mode == 0) {
            if (s.startsWith(QLatin1String(":/")) || s.startsWith(QLatin1String("faceimages")) ||
                s.startsWith(QLatin1String("http")))
                continue;
            m_entries.append({t, s, kFailed});
            continue;
        }
        if (s.startsWith(QLatin1String(":/")) || s.startsWith(QLatin1String("qrc:/"))) {
            // A built-in picture has no file to send: a temporary copy goes instead.
            const QString resource = s.mid(s.indexOf(QLatin1Char(':')));
            // A fresh name for each tag keeps two pictures from overwriting each other's copy
            // before they are sent.
            const QString file =
                QDir(userTempDir())
                    .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png"));
            QDir().mkpath(userTempDir());
            QImage(resource).save(file, "PNG");
            m_entries.append({t, file, kFailed});
            continue;
        }
        // Mode 1 takes a file address without looking for the file, but a bare path only if it
        // exists; other sources, web addresses among them, make no entry and keep their tags.
        const QUrl url(s, QUrl::TolerantMode);
        if (url.isLocalFile())
            m_entries.append({t, url.toLocalFile(), kFailed});
        else if (QFileInfo::exists(s))
            m_entries.append({t, s, kFailed});
    }
}

void MsgShotImgUpload::start() {
    scan();
    if (m_entries.isEmpty()) {
        if (m_callback)
            m_callback(true, m_key, m_html, m_context);
        return;
    }
    QStringList sources;
    for (const Entry& e : qAsConst(m_entries))
        sources << e.src;
    sources.removeDuplicates();
    std::sort(sources.begin(), sources.end());
    // Set in full before the first start(), as a report from inside it already counts down.
    m_pending = sources.size();
    for (const QString& src : qAsConst(sources))
        m_items.append(new MsgShotImgUploadItem(src, &MsgShotImgUpload::itemDone, this));
    // Started after the list is complete: a refused file reports inside start.
    const QList<MsgShotImgUploadItem*> items = m_items;
    // The copy outlives the job, which the last report may delete during this loop.
    for (MsgShotImgUploadItem* item : items)
        item->start();
}

void MsgShotImgUpload::itemDone(bool ok, const QString& url, const QString& source, void* context) {
    static_cast<MsgShotImgUpload*>(context)->complete(ok, url, source);
}

void MsgShotImgUpload::complete(bool ok, const QString& url, const QString& source) {
    if (m_mode != 0 && m_mode != 1)
        return;
    --m_pending;
    if (ok) {
        // One upload serves all tags with this source, so the search does not stop at the first
        // hit.
        for (Entry& e : m_entries)
            if (e.src == source)
                e.target = url;
        // The sender has the picture already: it goes into the image cache under its new
        // address, so the own message shows it without fetching it back.
        const QString cache = imageCachePath(url);
        if (!QFileInfo::exists(cache)) {
            // QFile::copy does not create directories. The source may also be an encoded or file
            // address rather than a plain path; uploadPath() then gives the path that was really
            // sent.
            QDir().mkpath(QFileInfo(cache).absolutePath());
            QFile::copy(QFileInfo::exists(source) ? source : MsgShotImgUploadItem::uploadPath(source), cache);
        }
    }
    if (m_pending != 0)
        return;
    bool all = true;
    for (const Entry& e : qAsConst(m_entries)) {
        // An entry still holding kFailed keeps its original tag. With two pictures and one
        // failure, one tag is rewritten and the callback gets false.
        if (e.target.left(5) == QLatin1String("qrc:/")) {
            all = false;
            continue;
        }
        // replace() changes every copy of the tag, so a later entry with the same tag text finds
        // nothing left to do.
        m_html.replace(e.tag, kShotOpen + e.target + kShotClose);
    }
    if (m_callback)
        m_callback(all, m_key, m_html, m_context);
}
