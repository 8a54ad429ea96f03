#pragma once
// What the web-application view needs of the document centre's upload window. The window belongs
// to the file transfer code; it derives from this and is made through WebHooks::makeDocUploadWindow.

#include <QString>
#include <QStringList>

#include "ui/frame/ComWinWidget.h"

class DocUploadWindow : public ComWidget {
    Q_OBJECT
public:
    explicit DocUploadWindow(QWidget* parent = nullptr);

    // One row per file, each uploading to the address at once.
    virtual void addFiles(const QStringList& paths, const QString& url) = 0;

signals:
    void closeWidget();
    // The last running upload ended (its success), or the running ones were cancelled (false).
    void allUploadFinished(bool ok);
};
