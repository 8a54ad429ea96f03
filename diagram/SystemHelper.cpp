/*
 * Wraps Qt's folder, date and UUID calls and converts angles, all in static functions that keep no
 * state.
 */
#include "diagram/SystemHelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QStandardPaths>
#include <QUuid>

SystemHelper::SystemHelper(QObject* parent) : QObject(parent) {}

QString SystemHelper::appliactionDirPath() {
    // Callers such as SpearStyle::spearStyleFilePath() append a file name directly, so the slash
    // must stay.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString SystemHelper::documentsLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString SystemHelper::stringFromDateTimeMsecs(long long msecs) {
    // The C locale keeps the digits ASCII whatever the user's language.
    return QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime(),
                                 QStringLiteral("yyyy-MM-dd"));
}

QString SystemHelper::randomUuid() { return QUuid::createUuid().toString(QUuid::WithBraces).toLower(); }

double SystemHelper::radianToAngle(double radians) { return 180.0 * radians / 3.141592653589793; }

// The factor is pi / 180, so 90 gives about 1.5708.
double SystemHelper::angleToRadian(double degrees) { return degrees * 0.017453292519943295; }
