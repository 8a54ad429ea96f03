#pragma once
// Fetches the remote pictures of one HTML text into the user's image cache and rewrites their
// tags to the local copies, then hands the HTML to a plain callback (the last thing it does).
// Modes: 0 a paste into the chat editor, 1 received messages, 2 a paste into a web editor.
// Also the link decoration applied to fetched HTML outside its picture tags. GUI thread.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class MsgImageDownloadQueue;
class MsgShotImgDownloadItem;

class MsgShotImgDownload : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(const QString& key, const QString& html, void* context);

    // Scans at once: the HTML may already be rewritten when the constructor returns.
    MsgShotImgDownload(MsgImageDownloadQueue& queue, const QString& html, const QString& key,
                       Callback callback, void* context, int mode, QObject* parent = nullptr);
    ~MsgShotImgDownload() override;

    QString key() const { return m_key; }
    QString html() const { return m_html; }
    void start();

    // The whole HTML, picture tags untouched, the text between them decorated.
    static QString decorateLinks(const QString& html);
    // Addresses as links calling "jsobject.linksMouseClicked(href)", the rest to decorateTaskIds.
    static QString decorateUrls(const QString& text);
    // Task numbers as spans calling "jsobject.openTaskDetail(title)".
    static QString decorateTaskIds(const QString& text);

private:
    struct Entry {
        QString tag;
        QString src;
        QString target;
    };
    void scan();
    static void itemDone(bool ok, const QString& url, const QString& localPath, void* context);
    void complete(bool ok, const QString& url, const QString& localPath);

    MsgImageDownloadQueue& m_queue;
    QString m_html;
    QString m_key;
    int m_pending = 0;
    int m_mode;
    void* m_context;
    Callback m_callback;
    QList<MsgShotImgDownloadItem*> m_items;
    QList<Entry> m_entries;
    QHash<QString, QString> m_fetched; // source -> local copy
};
