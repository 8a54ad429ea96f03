#include "app/CommonHelpers.h"

#include "app/ConfigXml.h"
#include "platform/WindowAttention.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStyleHints>
#include <QUuid>
#include <QWidget>

QString createUuidString() {
    QString s = QUuid::createUuid().toString();
    return s.mid(1, s.size() - 2);
}

bool isFileEmpty(const QString& path) {
    const QFileInfo fi(path);
    return path.isEmpty() || !fi.exists() || fi.size() == 0;
}

QString fileNameFromPath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int i = p.lastIndexOf(QLatin1Char('/'));
    if (i <= 0)
        return p;
    return p.mid(i + 1);
}

QString formatFileSize(quint64 bytes) {
    if (bytes <= 1024)
        return QString::number(double(bytes), 'f', 2) + QStringLiteral("B");
    static const char* const units[] = {"", "K", "M", "G", "T"};
    int unit = 1;
    float value = float(double(bytes) / 1024.0);
    quint64 q = bytes >> 10;
    while (q >= 1024 && unit < 4) {
        value = float(q) / 1024.0f;
        q >>= 10;
        ++unit;
    }
    return QString::number(double(value), 'f', 2) + QLatin1String(units[unit]) + QStringLiteral("B");
}

QString md5Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString defaultManHead() { return QStringLiteral(":/defaultHeadImg/Man.png"); }
QString defaultWomanHead() { return QStringLiteral(":/defaultHeadImg/Woman.png"); }
QString defaultAppNoticeHead() { return QStringLiteral(":/defaultHeadImg/appnotice.png"); }
QString customerServiceHead() { return QStringLiteral(":/customerservice/servicehead.png"); }

bool isDefaultHeadImage(const QString& path) {
    return path == defaultManHead() || path == defaultWomanHead() || path == defaultAppNoticeHead() ||
           path == customerServiceHead();
}

int flashIntervalMs(int caretBlinkMs) { return caretBlinkMs <= 0 ? 250 : caretBlinkMs; }

int flashCount(uint durationMs, int intervalMs) {
    if (durationMs == 0 || intervalMs <= 0)
        return 10;
    return int(durationMs / uint(intervalMs));
}

void flashWindowIfInactive(QWidget* window, uint durationMs) {
    if (!window || window->isActiveWindow())
        return;
    WindowAttention* attention = windowAttention();
    const int interval = flashIntervalMs(attention->caretBlinkMs());
    attention->flash(window, interval, flashCount(durationMs, interval));
}

void stopWindowFlash(QWidget* window) {
    if (window)
        windowAttention()->stop(window);
}

int chatTypeCategory(int chatType) {
    switch (chatType) {
    case USER_CHAT_WIDGET:
        return 1;
    case GROUP_CHAT_WIDGET:
    case DEPT_CHAT_WIDGET:
        return 2;
    case APP_CHAT_WIDGET:
        return 3;
    default:
        return 0;
    }
}

int chatTypeToKind(int chatType) {
    switch (chatType) {
    case GROUP_CHAT_WIDGET:
        return FT_OBJECT_GROUP;
    case DEPT_CHAT_WIDGET:
        return FT_OBJECT_DEPT;
    case APP_CHAT_WIDGET:
        return FT_OBJECT_OA;
    default:
        return FT_OBJECT_USER;
    }
}

int chatKindToType(int kind) {
    switch (kind) {
    case FT_OBJECT_GROUP:
        return GROUP_CHAT_WIDGET;
    case FT_OBJECT_DEPT:
        return DEPT_CHAT_WIDGET;
    case FT_OBJECT_OA:
        return APP_CHAT_WIDGET;
    default:
        return USER_CHAT_WIDGET;
    }
}

QString appTypeName(CheckType type) {
    switch (type) {
    case CheckTask:
        return QStringLiteral("CheckTask");
    case CheckDocuCenter:
        return QStringLiteral("CheckDocuCenter");
    case CheckWorkAttendance:
        return QStringLiteral("CheckWorkAttendance");
    case CheckSystemManage:
        return QStringLiteral("CheckSystemManage");
    case CheckWorkSummary:
        return QStringLiteral("CheckWorkSummary");
    case CheckPostBar:
        return QStringLiteral("CheckPostBar");
    case CheckExaminationManage:
        return QStringLiteral("CheckExaminationManage");
    case CheckEmailBox:
        return QStringLiteral("CheckEmailBox");
    case CheckProject:
        return QStringLiteral("CheckProject");
    case CheckReimburse:
        return QStringLiteral("CheckReimburse");
    case CheckCRM:
        return QStringLiteral("CheckCRM");
    case CheckContacts:
        return QStringLiteral("CheckContacts");
    default:
        return QStringLiteral("unKnown");
    }
}

QString readAppVersion() { return readConfigXmlElement(QStringLiteral("appVer")); }

QObject* topmostParent(QObject* object) {
    while (object && object->parent())
        object = object->parent();
    return object;
}
