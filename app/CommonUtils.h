#pragma once
// Small helpers shared by many parts: whole-file reads, the GUI thread slot, pool jobs,
// text avatars and the request parameter list.

#include <QFont>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QThread;

// The whole file (":/" resources too) up to its first NUL byte, as Latin-1. Empty when unreadable.
QString readTextFile(const QString& path);

// Slot holding the GUI thread; written once by the main window, then only read.
QThread** mainThreadHolder();

// Runs a short job on the global thread pool.
void runInThreadPool(const std::function<void()>& fn);

bool isDefaultPersonHeadImage(const QString& path);
QString avatarText(const QString& name);
int fitFontPixelSize(const QString& text, QFont& font, int width, int height);
QImage renderWordAvatar(const QString& text, const QColor& background);
// The image to show for a person: their own image, or a generated text avatar.
QString makeWordAvatar(const QString& headImagePath, const QString& name);

using HttpParamList = QList<QPair<QString, QString>>;
// Appends (name, "") and returns the new value for the caller to assign.
QString& appendHttpParam(HttpParamList& params, const QString& name);
