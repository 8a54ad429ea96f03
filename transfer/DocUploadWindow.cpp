/*
 * Makes the document upload window through an installed maker, or the standard list when there is
 * none.
 */
#include "transfer/DocUploadWindow.h"

#include "transfer/documentFileUploadManager.h"

DocUploadWindow::DocUploadWindow(QWidget* parent) : ComWidget(parent) {}

DocUploadWindow* DocUploadWindow::make() {
    if (maker())
        return maker()();
    return new documentFileUploadManager(nullptr);
}

// The returned reference is the shared slot itself: assign to install a maker, assign an empty
// function to restore the default.
DocUploadWindow::Maker& DocUploadWindow::maker() {
    static Maker m;
    return m;
}
