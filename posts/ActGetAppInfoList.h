#pragma once
// The web applications the user's company has in use, each with a local icon file (or the default
// icon while its download is queued). A successful list replaces the stored one; a failure keeps
// it, in the organisation store of the source it is given. Usage: construct, connect
// sigGetHttpResult, ActBase::start(). Main thread.

#include "api/ActBase.h"
#include "org/MyGroupRecords.h"

class UserStoreSource;

class ActGetAppInfoList : public ActBase {
    Q_OBJECT
public:
    // `stores` outlive the request.
    explicit ActGetAppInfoList(UserStoreSource& stores);

    // The icon shown for an application without a local icon file.
    static QString defaultIcon();
    // The local icon file of `app` when it is there; else the default icon, and a download of
    // the icon into that file is queued when the address names one.
    static void resolveIcon(AppInfo& app);
    // The file an icon address is kept in; empty when the address names none.
    static QString iconFileFor(const QString& url);
    // What the contacts panel shows after a reply: the reply's applications when it succeeded,
    // else the stored ones with their icons, so that a failed request takes nothing away.
    QList<AppInfo> appsToShow(const ActGetAppInfoListRsp& rsp) const;

signals:
    // Once per finished request that was not cancelled.
    void sigGetHttpResult(ActGetAppInfoListRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    UserStoreSource& m_stores;
};
