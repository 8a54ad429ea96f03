#pragma once
// What the mail actions share: pieces of their requests and the frame of their ended requests.

#include "api/ApiUrls.h"
#include "api/MyHttp.h"
#include "app/FileLogger.h"

#include <atomic>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QUrl>

inline const QString kMailFormContentType = QStringLiteral("application/x-www-form-urlencoded;charset=utf-8");

// The ids as a compact JSON array of strings, in order.
inline QString mailIdArray(const QStringList& ids) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

// A stalled exchange gives up after this long without traffic, so that a mail synchronisation
// or a send never waits for ever.
constexpr int kMailTimeoutMs = 30000;

// The time-out given to mail synchronisations and sends started from now on; tests that stall
// a server shorten it.
inline std::atomic<int>& mailTimeoutMs() {
    static std::atomic<int> ms{kMailTimeoutMs};
    return ms;
}
inline void setMailTimeoutForTests(int ms) { mailTimeoutMs() = ms > 0 ? ms : kMailTimeoutMs; }

// Whether an id can be one segment of a path: "." and ".." would be read as steps to another
// endpoint however they are encoded, since the URL layer decodes and resolves them.
inline bool isPathSegmentId(const QString& id) {
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..");
}

// An id as one segment of a path: "/", "?" and "#" in it are encoded. Check it with
// isPathSegmentId first.
inline QString pathSegment(const QString& id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }

// The common parameters, then a contact's address, telephone and name.
inline ParamList mailContactFields(const QString& address, const QString& tel, const QString& nickName) {
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("address"), address});
    params.append({QStringLiteral("tel"), tel});
    params.append({QStringLiteral("nick_name"), nickName});
    return params;
}

// False, with the action's cancel line, when the request was cancelled: nothing is reported then.
// A transport failure is logged and the reply is read on (it holds no JSON then).
inline bool mailRequestEnded(const char* action, bool cancelled, const MyHttp& http) {
    if (cancelled) {
        qvLog(LogName::Info)->print(3, "[Action] %s httpFinished cancled", action);
        return false;
    }
    if (http.errorCode() != 0)
        qvLog(LogName::Info)
            ->print(3, "[Action] %s httpFinished error=%d msg=%s", action, http.errorCode(),
                    http.errorString().toUtf8().constData());
    return true;
}
