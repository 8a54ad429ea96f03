#pragma once
// What the dialog tests share: the answerer for the message boxes the dialogs raise (the shared
// ModalBoxAnswerer), a camera for the screenshots in build/screenshots/taskdialogs/, and finding
// widgets by name.

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "tests/support/ModalBoxAnswerer.h"

// The picture of `w` as it is drawn, saved under `name`; a null image when the window could not
// be shown, drew nothing (one colour throughout) or the file could not be written.
inline QImage taskDialogPicture(QWidget* w, const QString& name) {
    const QString dir = QStringLiteral(QV_BUILD_DIR "/screenshots/taskdialogs");
    QDir().mkpath(dir);
    if (!w->isVisible()) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return QImage();
    }
    QTest::qWait(30);
    const QImage img = w->grab().toImage();
    bool drawn = false;
    for (int y = 0; y < img.height() && !drawn; y += 3)
        for (int x = 0; x < img.width() && !drawn; x += 3)
            drawn = img.pixel(x, y) != img.pixel(0, 0);
    if (!drawn || !img.save(dir + QLatin1Char('/') + name))
        return QImage();
    return img;
}

inline bool taskDialogShot(QWidget* w, const QString& name) { return !taskDialogPicture(w, name).isNull(); }

// The colour drawn a little inside the left edge of `child`, half-way down, in the picture of
// `top`: its background, away from a centred text.
inline QColor shownColourAt(const QImage& picture, QWidget* top, QWidget* child) {
    const QPoint p = child->mapTo(top, QPoint(4, child->height() / 2));
    return picture.rect().contains(p) ? QColor(picture.pixel(p)) : QColor();
}

template <class T> T* named(QObject* root, const char* name) {
    return root->findChild<T*>(QString::fromLatin1(name));
}
