#pragma once
// Uploads the local pictures of one HTML text and rewrites their tags to the uploaded
// addresses, then hands the HTML to a plain callback (the last thing it does). Scan modes: 0 a
// chat message (emoticons, resources and web pictures stay), 1 a web editor's text (resource
// pictures are saved as files and uploaded too). A picture whose upload failed keeps its tag and
// the job reports not all uploaded. GUI thread.

#include <QList>
#include <QObject>
#include <QString>

class MsgShotImgUploadItem;

class MsgShotImgUpload : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(bool allUploaded, const QString& key, const QString& html, void* context);

    MsgShotImgUpload(const QString& key, const QString& html, void* context, QObject* parent = nullptr);
    ~MsgShotImgUpload() override;

    void setFinishedCallback(Callback callback) { m_callback = callback; }
    // 0 chat (the default), 1 web pages; any other value scans nothing.
    void setScanMode(int mode) { m_mode = mode; }
    QString key() const { return m_key; }
    QString html() const { return m_html; }
    // Once. Without a picture to upload it reports before returning.
    void start();

private:
    struct Entry {
        QString tag;
        QString src;
        QString target;
    };
    void scan();
    static void itemDone(bool ok, const QString& url, const QString& source, void* context);
    void complete(bool ok, const QString& url, const QString& source);

    QString m_html;
    QString m_key;
    Callback m_callback = nullptr;
    QList<Entry> m_entries;
    QList<MsgShotImgUploadItem*> m_items;
    int m_mode = 0;
    int m_pending = 0;
    void* m_context;
};
