#pragma once
// Stateless helpers used across the client: identifiers and digests, file names and sizes,
// default head images, task-bar flashing, conversation type maps, module key names and the
// installed version. All run on the calling thread.

#include "app/CommonTypes.h"

#include <QString>

class QObject;
class QWidget;

QString createUuidString();
// A missing file counts as empty.
bool isFileEmpty(const QString& path);
QString fileNameFromPath(const QString& path);
QString formatFileSize(quint64 bytes);
QString md5Hex(const QString& text);

QString defaultManHead();
QString defaultWomanHead();
QString defaultAppNoticeHead();
QString customerServiceHead();
bool isDefaultHeadImage(const QString& path);

// Flashes the window's task-bar entry unless it is the active window; a duration of 0 means
// ten flashes.
void flashWindowIfInactive(QWidget* window, uint durationMs);
void stopWindowFlash(QWidget* window);
// Flash interval from the caret blink time; 250 ms when the system does not blink.
int flashIntervalMs(int caretBlinkMs);
// Number of flashes for a duration and interval (10 for a duration of 0).
int flashCount(uint durationMs, int intervalMs);

// Conversation type -> record kind of the chat store (1 private, 2 group, 3 application, 0 none).
int chatTypeCategory(int chatType);
// Conversation type -> file-transfer kind (0 to 3).
int chatTypeToKind(int chatType);
// File-transfer kind -> conversation type.
int chatKindToType(int kind);

QString appTypeName(CheckType type);

// "appVer" of "Config.xml" in the program folder; empty when missing.
QString readAppVersion();

QObject* topmostParent(QObject* object);
