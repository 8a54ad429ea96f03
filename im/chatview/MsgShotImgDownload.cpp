#include "im/chatview/MsgShotImgDownload.h"

#include "api/ApiUrls.h"
#include "app/ChatTextHelpers.h"
#include "app/MediaCache.h"
#include "im/chatview/MsgShotImgDownloadItem.h"

#include <QFileInfo>
#include <QRegExp>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace {
const QLatin1String kOpen("<img src=\"");
const QLatin1String kClose("\"/>");
const QLatin1String kCloseWide("\" style=\"max-width:100%;\"/>");
const QLatin1String kErrorTag("<img src=\"qrc:/public/imgerror.jpg\"/>");

QString fileTag(const QString& path, bool wide) { return kOpen + localFileUrl(path) + (wide ? kCloseWide : kClose); }
} // namespace

MsgShotImgDownload::MsgShotImgDownload(const QString& html, const QString& key, Callback callback, void* context,
                                       int mode, QObject* parent)
    : QObject(parent)
    , m_html(html)
    , m_key(key)
    , m_mode(mode)
    , m_context(context)
    , m_callback(callback)
{
    scan();
}

MsgShotImgDownload::~MsgShotImgDownload()
{
    for (MsgShotImgDownloadItem* item : m_items)
        item->deleteLater();
}

void MsgShotImgDownload::scan()
{
    if (m_mode < 0 || m_mode > 2)
        return;
    QRegExp tag(imageTagPattern(), Qt::CaseInsensitive);
    tag.setMinimal(true);
    const QString host = QUrl(getApiBaseUrl(0)).host();
    const QString original = m_html;
    int pos = 0;
    int at;
    while ((at = tag.indexIn(original, pos)) >= 0) {
        pos = at + tag.matchedLength();
        const QString t = tag.cap(0);
        const QString s = tag.cap(1);
        const QUrl url(s, QUrl::TolerantMode);
        const bool http = url.scheme() == QLatin1String("http");
        const bool localFile = url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
        if (m_mode == 0) {
            if (s.left(5) == QLatin1String("qrc:/"))
                m_html.replace(t, kOpen + s.mid(3) + kClose);
            else if (http)
                m_entries.append({t, s, QString()});
            else if (localFile)
                m_html.replace(t, kOpen + url.toLocalFile() + kClose);
            else if (QFileInfo::exists(s))
                m_html.replace(t, kOpen + s + kClose);
            else
                m_html.remove(t);
        } else if (m_mode == 1) {
            if (s.left(2) == QLatin1String(":/"))
                m_html.replace(t, QLatin1String("<img src=\"qrc") + s + kClose);
            else if (http && QFileInfo::exists(imageCachePath(s)))
                m_html.replace(t, fileTag(imageCachePath(s), true));
            else if (http)
                m_entries.append({t, s, QString()});
            else if (localFile)
                m_html.replace(t, fileTag(url.toLocalFile(), true));
            else
                m_html.replace(t, kErrorTag);
        } else if (s.startsWith(QLatin1String("http")) && (host.isEmpty() || !s.contains(host))) {
            m_entries.append({t, s, QString()});
        }
    }
}

void MsgShotImgDownload::start()
{
    if (m_entries.isEmpty()) {
        if (m_callback)
            m_callback(m_key, m_html, m_context);
        return;
    }
    QStringList sources;
    for (const Entry& e : m_entries)
        sources << e.src;
    sources.removeDuplicates();
    std::sort(sources.begin(), sources.end());
    m_pending = sources.size();
    for (const QString& src : sources) {
        auto* item = new MsgShotImgDownloadItem(src, m_mode == 0 ? QString() : imageCachePath(src),
                                                &MsgShotImgDownload::itemDone, this);
        m_items.append(item);
    }
    // Started after the list is complete: a cached picture reports inside startIfMissing.
    const QList<MsgShotImgDownloadItem*> items = m_items;
    for (MsgShotImgDownloadItem* item : items) {
        if (m_mode == 0)
            item->start();
        else
            item->startIfMissing();
    }
}

void MsgShotImgDownload::itemDone(bool ok, const QString& url, const QString& localPath, void* context)
{
    static_cast<MsgShotImgDownload*>(context)->complete(ok, url, localPath);
}

void MsgShotImgDownload::complete(bool ok, const QString& url, const QString& localPath)
{
    --m_pending;
    if (ok) {
        for (Entry& e : m_entries)
            if (e.src == url)
                e.target = localPath;
    }
    if (m_pending != 0)
        return;
    for (const Entry& e : m_entries) {
        if (m_mode == 0 && e.target.isEmpty())
            m_html.remove(e.tag);
        else if (m_mode == 0)
            m_html.replace(e.tag, kOpen + e.target + kClose);
        else
            m_html.replace(e.tag, e.target.isEmpty() ? QString(kErrorTag) : fileTag(e.target, false));
    }
    if (m_mode != 0)
        m_html = decorateLinks(m_html);
    if (m_callback)
        m_callback(m_key, m_html, m_context);
}

QString MsgShotImgDownload::decorateLinks(const QString& html)
{
    QRegExp tag(imageTagPattern(), Qt::CaseInsensitive);
    tag.setMinimal(true);
    QString out;
    int pos = 0;
    int at;
    while ((at = tag.indexIn(html, pos)) >= 0) {
        out += decorateUrls(html.mid(pos, at - pos));
        out += tag.cap(0);
        pos = at + tag.matchedLength();
    }
    if (pos < html.size())
        out += decorateUrls(html.mid(pos));
    return out;
}

QString MsgShotImgDownload::decorateUrls(const QString& text)
{
    // ".-:" and "*-." are ranges: the host part also takes "/", the path part "*" to ".".
    static const QRegExp pattern(QStringLiteral("((https?|news|gopher|telnet|ftp|file)://|www.)[A-Za-z0-9.-:]+"
                                                "(/[A-Za-z0-9?&=;+!'()*-._~%\u4e00-\u9fa5\uff08\uff09]*)*"),
                                 Qt::CaseInsensitive);
    QRegExp re = pattern;
    QString out;
    int pos = 0;
    int at;
    while ((at = re.indexIn(text, pos)) >= 0) {
        const int len = re.matchedLength();
        if (len <= 0)
            break;
        out += decorateTaskIds(text.mid(pos, at - pos));
        const QString m = text.mid(at, len);
        QString anchor = QLatin1String("<a href=\"") + m
            + QLatin1String("\" style=\"color:dodgerblue\" onclick=\"jsobject.linksMouseClicked(href)\" target=\"_blank\">")
            + m + QLatin1String("</a>");
        anchor.replace(QLatin1String("<a href=\"www"), QLatin1String("<a href=\"http://www"));
        out += anchor;
        pos = at + len;
    }
    out += decorateTaskIds(text.mid(pos));
    return out;
}

QString MsgShotImgDownload::decorateTaskIds(const QString& text) { return linkTaskIds(text); }
