#pragma once
// What the post editors use of the attachment upload window in its large-attachment mode: a
// window that takes files to upload and, when a close goes through, hands back the finished
// uploads. While uploads run, a close first asks the user; declined, the window stays and says
// nothing. The editors delete it (deferred) after `closed`.

#include <QList>
#include <QObject>
#include <QStringList>

#include "app/AttachItemInfo.h"

class QWidget;

class PostUploadWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PostUploadWindow() override = default;

    virtual QWidget* window() const = 0;
    // Adds files as large attachments and starts their uploads; empty files and files over 1 GB
    // are refused by the window itself.
    virtual void addLargeFiles(const QStringList& paths) = 0;
    // The finished uploads (those with a resource id), as collected when the window closed.
    virtual QList<AttachItemInfo> attachList() const = 0;

signals:
    // A close went through; attachList() holds the result now.
    void closed();
};
