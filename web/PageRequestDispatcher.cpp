/*
 * The plain dispatcher's notify() answers false to any text and emits nothing.
 */
#include "web/PageRequestDispatcher.h"

PageRequestDispatcher::PageRequestDispatcher(QObject* parent) : QObject(parent) {}

PageRequestDispatcher::~PageRequestDispatcher() = default;

bool PageRequestDispatcher::notify(const QString&) { return false; }
