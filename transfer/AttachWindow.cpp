/*
 * Chooses which attachment window the callers get: one from an installed maker, or else the
 * standard upload list.
 */
#include "transfer/AttachWindow.h"

#include "transfer/UploadAttachmentWidget.h"

AttachWindow::AttachWindow(const QString& key, QWidget* parent) : ComWidget(parent), m_key(key) {}

AttachWindow* AttachWindow::make(const QString& key, const QList<AttachItemInfo>& saved, bool imagesOnly,
                                 int limit, AttachmentOpener* opener) {
    // An installed maker takes over completely and is not handed the opener.
    if (maker())
        return maker()(key, saved, imagesOnly, limit);
    return new UploadAttachmentWidget(saved, key, imagesOnly ? FileFilterImages : FileFilterAll, limit, true,
                                      opener);
}

// Returns a reference to one process-wide function, so assigning to it changes every later make().
// It starts empty, and being a local static it exists from the first call on.
AttachWindow::Maker& AttachWindow::maker() {
    static Maker m;
    return m;
}
