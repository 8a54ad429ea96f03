#pragma once
// The small decisions of the start after login, kept apart from the window so that they can be
// checked on their own.

#include "mainwindow/HopeWord.h"

#include <QList>
#include <QString>
#include <QStringList>

class Qv_PublicSignal;

namespace StartRules {
// Operate panel and work area widths for a screen of the given available width.
QList<int> defaultSplitterSizes(int screenWidth);
// The title strip's culture words for a reply.
QString hopeWordText(int result, const QList<HopeWord>& words);
QString fallbackHopeWords();
// Navigation item that shows a reminder type's flag; 14 (no item) for unknown types.
int checkTypeForAppType(int appType);
// The hub signals a finished task synchronisation step gives.
void emitTaskChange(Qv_PublicSignal* hub, int kind, const QStringList& ids);
// The build number from the raw "buildId" text: a decimal number, "0" when it is none.
QString buildNumberText(const QString& raw);
} // namespace StartRules
