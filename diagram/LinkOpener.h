#pragma once
// Opens a node's link with the desktop. Links come from diagram files and from other people's
// tasks, so only web and mail links are opened; file and script links and other schemes are
// refused.
#include <QString>

#include "diagram/qquorcore_export.h"

class QUrl;

class QQUORCORE_EXPORT LinkOpener {
public:
    // http, https and mailto only.
    static bool isOpenable(const QUrl& url);
    // True when the link was handed to the desktop.
    static bool open(const QString& link);
};
