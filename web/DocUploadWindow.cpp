/*
 * Only passes the parent on; uploading is left to derived classes.
 */
#include "web/DocUploadWindow.h"

DocUploadWindow::DocUploadWindow(QWidget* parent) : ComWidget(parent) {}
