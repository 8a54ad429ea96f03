#pragma once
// What the web views and the task window need of an attachment upload window, made through
// make(): the file transfer's upload list, which uploads at once.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "app/AttachItemInfo.h"
#include "ui/frame/ComWinWidget.h"

class AttachmentOpener;

class AttachWindow : public ComWidget {
    Q_OBJECT
public:
    using Maker = std::function<AttachWindow*(const QString& key, const QList<AttachItemInfo>& saved,
                                              bool imagesOnly, int limit)>;

    explicit AttachWindow(const QString& key, QWidget* parent = nullptr);

    // A new window without parent, holding the saved records; the caller owns it. `limit` 0: any
    // number of files. `opener` (may be null) opens the uploaded attachments.
    static AttachWindow* make(const QString& key, const QList<AttachItemInfo>& saved, bool imagesOnly,
                              int limit, AttachmentOpener* opener);
    // Makes the windows; empty: the upload list. Tests install their own.
    static Maker& maker();

    QString key() const { return m_key; }
    // Adds local files as large attachments and starts their uploads.
    virtual void addLargeFiles(const QStringList& paths) = 0;
    // The records as collected when the window closed: the given ones and the uploaded ones.
    virtual QList<AttachItemInfo> getAttachList() const = 0;

signals:
    void closeWidget();

private:
    QString m_key;
};
