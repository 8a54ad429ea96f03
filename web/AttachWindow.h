#pragma once
// What the web views need of an attachment upload window. The window itself belongs to the file
// transfer code; it derives from this and is made through WebHooks::makeAttachWindow.

#include <QList>
#include <QString>
#include <QStringList>

#include "app/AttachItemInfo.h"
#include "ui/frame/ComWinWidget.h"

class AttachWindow : public ComWidget {
    Q_OBJECT
public:
    explicit AttachWindow(const QString& key, QWidget* parent = nullptr);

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
