#pragma once
// What the dialog tests share: the answerer for the message boxes the dialogs raise (the shared
// ModalBoxAnswerer), a camera for the screenshots in build/screenshots/taskdialogs/, and finding
// widgets by name.

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include "tests/support/ModalBoxAnswerer.h"

inline bool taskDialogShot(QWidget* w, const QString& name)
{
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/taskdialogs");
    QDir().mkpath(dir);
    if (!w->isVisible()) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return false;
    }
    QTest::qWait(30);
    return w->grab().save(dir + QLatin1Char('/') + name);
}

template <class T> T* named(QObject* root, const char* name)
{
    return root->findChild<T*>(QString::fromLatin1(name));
}
