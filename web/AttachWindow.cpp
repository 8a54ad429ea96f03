/*
 * Hands the parent to ComWidget and keeps the key unchanged.
 */
#include "web/AttachWindow.h"

AttachWindow::AttachWindow(const QString& key, QWidget* parent) : ComWidget(parent), m_key(key) {}
