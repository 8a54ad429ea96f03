/*
 * Fetches the application list, gives each entry an icon path and stores the list when the request
 * succeeded. handleResult resolves the icons before it emits, so listeners get entries ready to
 * draw. After a failure a listener can call appsToShow, which reads the stored list and resolves
 * its icons afresh.
 */
#include "posts/ActGetAppInfoList.h"

#include <QFile>

#include "api/ApiUrls.h"
#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"
#include "org/DBOrg.h"
#include "posts/PostReplies.h"
#include "storage/UserStoreSource.h"
#include "transfer/Downloader.h"

ActGetAppInfoList::ActGetAppInfoList(UserStoreSource& stores) : m_stores(stores) {
    setTimeout(PostReplies::kTimeoutMs);
}

QString ActGetAppInfoList::defaultIcon() { return QStringLiteral(":/defaultHeadImg/appnotice.png"); }

// The name is a hash of the whole address, so one address maps to the same file each time, and a
// changed address leads to a new download. The folder is joined without a separator and has to end
// in one.
QString ActGetAppInfoList::iconFileFor(const QString& url) {
    if (!url.startsWith(QLatin1String("http")))
        return QString();
    const QString suffix = PostReplies::iconSuffix(url);
    if (suffix.isEmpty())
        return QString();
    const QString dir = userHeadIcoDir();
    if (dir.isEmpty())
        return QString();
    return dir + md5Hex(url) + QLatin1Char('.') + suffix;
}

void ActGetAppInfoList::resolveIcon(AppInfo& app) {
    const QString path = iconFileFor(app.ico);
    if (!path.isEmpty() && QFile::exists(path)) {
        app.iconPath = path;
        return;
    }
    // The default is set before the download is queued, so the entry has an icon whether or not
    // the file ever arrives.
    app.iconPath = defaultIcon();
    // Without the program's downloader the default icon stays.
    Downloader* downloads = Downloader::instance();
    if (!path.isEmpty() && downloads)
        downloads->addOAAppIcon(app.appId, app.ico, path);
}

QList<AppInfo> ActGetAppInfoList::appsToShow(const ActGetAppInfoListRsp& rsp) const {
    // These entries went through resolveIcon in handleResult already; the stored ones below have
    // not.
    if (rsp.isSucced)
        return rsp.list;
    ActGetAppInfoListRsp stored;
    DBOrg* store = m_stores.orgDb();
    // A missing store and a failed read end alike, in an empty list.
    if (!store || !store->getAppInfoList(stored)) {
        qvLog()->print(3, "[Action] ActGetAppInfoList stored list not read");
        return {};
    }
    for (AppInfo& app : stored.list)
        resolveIcon(app);
    return stored.list;
}

bool ActGetAppInfoList::startAsync() {
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("uuid"), apiUserId()});
    params.append({QStringLiteral("devtp"), QStringLiteral("1")});
    qvLog()->print(3, "[Action] ActGetAppInfoList startAsync");
    m_http.getForm(apiUrls().appInUseList, params);
    return true;
}

void ActGetAppInfoList::handleResult() {
    if (m_cancelled) {
        qvLog()->print(3, "[Action] ActGetAppInfoList httpFinished cancled");
        return;
    }
    if (m_http.errorCode() != 0)
        qvLog()->print(3, "[Action] ActGetAppInfoList httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    ActGetAppInfoListRsp rsp = PostReplies::readAppList(m_replyData);
    for (AppInfo& app : rsp.list)
        resolveIcon(app);
    // A failed request would otherwise wipe the user's applications.
    if (rsp.isSucced) {
        DBOrg* store = m_stores.orgDb();
        // A failed save is only logged; the listener still gets the fresh list.
        if (!store || !store->saveAppInfoList(rsp))
            qvLog()->print(3, "[Action] ActGetAppInfoList store failed");
    }
    emit sigGetHttpResult(rsp);
}
