#pragma once
// Small static helpers of the diagram library: folders, the tool-tip date text, node ids and
// the angle conversions of the spear geometry.
#include <QObject>
#include <QString>

#include "diagram/qquorcore_export.h"

class QQUORCORE_EXPORT SystemHelper : public QObject {
    Q_OBJECT
public:
    explicit SystemHelper(QObject* parent = nullptr);

    // The running program's folder with forward slashes and a trailing "/".
    static QString appliactionDirPath();
    static QString documentsLocation();
    // Local date of a time in milliseconds since the epoch, as "yyyy-MM-dd".
    static QString stringFromDateTimeMsecs(long long msecs);
    // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in lower case.
    static QString randomUuid();
    static double radianToAngle(double radians);
    static double angleToRadian(double degrees);
};
