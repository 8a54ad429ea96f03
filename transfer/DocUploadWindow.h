#pragma once
// What the web-application view needs of the document centre's upload window, made through
// make(): the file transfer's document upload list.

#include <QString>
#include <QStringList>

#include <functional>

#include "ui/frame/ComWinWidget.h"

class DocUploadWindow : public ComWidget {
    Q_OBJECT
public:
    using Maker = std::function<DocUploadWindow*()>;

    explicit DocUploadWindow(QWidget* parent = nullptr);

    // A new window without parent; the caller deletes it once closed.
    static DocUploadWindow* make();
    // Makes the windows; empty: the document upload list. Tests install their own.
    static Maker& maker();

    // One row per file, each uploading to the address at once.
    virtual void addFiles(const QStringList& paths, const QString& url) = 0;

signals:
    void closeWidget();
    // The last running upload ended (its success), or the running ones were cancelled (false).
    void allUploadFinished(bool ok);
};
