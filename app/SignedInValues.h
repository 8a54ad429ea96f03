#pragma once
// What a signed-in session holds of its user: the request strings every server call carries
// (token, user and company ids), the user's and company's details, presence, the in-memory copies
// of the user's notice settings and the muted conversations. The session owns one and makes it
// current; the process's session accessors (app/SessionValues.h) then read and write it.
//
// Outside a session the accessors answer from the values a sign-in in progress gathers (the
// login's user and company); the next session takes them over, leaving them empty. So before the
// first session and after a sign-out every accessor answers empty or its default, and nothing
// of a signed-out user reaches a request.
//
// The current pointer and the request strings sit behind the accessors' lock: worker threads
// build requests from them while the main thread may replace the company id or end the session.
// A session is made current and stops being current on the main thread; it makes itself current
// before it starts anything that reads the values and stops after its threads have ended.

#include "app/SessionValues.h"

#include <QMap>
#include <QString>

struct SignedInValues {
    // Request strings, read by worker threads (only under the accessors' lock).
    QString token;
    QString apiUserId;
    QString apiCompanyId;
    QString userId;

    // The user and the company; main thread.
    QString accountId, loginName, userName, signature, email, auxText, headIco, companyId, companyName,
        companyLogo = QStringLiteral(":/im/Company.png"), password, viewedUserId;
    qint32 sex = 2;
    bool mobileInstalled = false;

    // Presence.
    UserStatus status = OFFLINE, statusBeforeIdle = OFFLINE;
    bool statusByHand = true;

    // Notice settings.
    bool attnOnline = false, hintVoice = false, taskUpdate = true, getMessage = true;
    qint32 disappearSecs = 5;
    QString transferSavePath;
    bool showSmsPrompt = true, headInfoFlag = false;

    // Muted conversations by sessionSettingKey().
    QMap<QString, SettingContactInfo> muted;

    // Both defined with the accessors (app/SessionValues.cpp), whose lock they take.
    // Makes `values` the ones the accessors answer with (null: the values gathered outside a
    // session) and returns the ones current before. `values` stay current until replaced; their
    // owner replaces them before they go. Main thread.
    static SignedInValues* makeCurrent(SignedInValues* values);
    // What was gathered outside a session (by a sign-in in progress), leaving nothing there.
    static SignedInValues takeGathered();
};
