#pragma once
// Shared by the tool tests: a desktop of a known pattern with a stub window finder, the
// dialogs' prompts' fake, and the screenshot folder.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/ScreenCapture.h"
#include "tests/support/FakeDialogPrompts.h"
#include "tests/support/LookCheck.h"

// A desktop of w x h logical pixels at `ratio`: a grey background with four coloured
// quarters, so that any cut region can be checked pixel by pixel against it.
inline QImage patternDesktop(int w, int h, qreal ratio = 1.0) {
    QImage img(int(w * ratio), int(h * ratio), QImage::Format_RGB32);
    img.fill(QColor(90, 90, 90));
    QPainter p(&img);
    p.fillRect(QRectF(0, 0, img.width() / 2.0, img.height() / 2.0), QColor(200, 40, 40));
    p.fillRect(QRectF(img.width() / 2.0, 0, img.width() / 2.0, img.height() / 2.0), QColor(40, 200, 40));
    p.fillRect(QRectF(0, img.height() / 2.0, img.width() / 2.0, img.height() / 2.0), QColor(40, 40, 200));
    for (int x = 0; x < img.width(); x += 16)
        p.fillRect(x, img.height() - 8, 8, 8, Qt::white);
    return img;
}

class FakeCapture : public ScreenCapture {
public:
    QPixmap desktop;
    QRect window; // found under any point inside it
    QPoint cursor{-1, -1};
    int grabs = 0;
    bool finds = true;
    QString why;

    QPixmap grabDesktop() override {
        ++grabs;
        return desktop;
    }
    QRect windowAt(const QPoint& p, quintptr) override {
        return finds && window.contains(p) ? window : QRect();
    }
    QPoint cursorPos() const override { return cursor; }
    bool findsWindows() const override { return finds; }
    QString problem() const override { return why; }
};

inline QString shotsDir(const char* area) {
    const QString dir =
        QStringLiteral(QV_BUILD_DIR "/screenshots/") + QString::fromLatin1(area) + QLatin1Char('/');
    QDir().mkpath(dir);
    return dir;
}

inline bool saveShot(QWidget* w, const char* area, const QString& name) {
    if (!w->grab().save(shotsDir(area) + name + QStringLiteral(".png")))
        return false;
    return lookcheck::looksFinished(w, QString(name));
}

// The texts of a shown window that are cut off on screen, one line each; empty when all fit.
inline QString clippedTextsOf(QWidget* w) { return lookcheck::clippedTexts(w).join(QLatin1Char('\n')); }
