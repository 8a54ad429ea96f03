/*
 * Gets the user's company from the org store or the server, as the mode says, and reports it
 * through sigGetHttpResult. Mode 0 reads the store only; mode 2 reads it first and turns to the
 * server when that fails; mode 3 asks the server first and falls back to the store; other modes
 * ask the server only. The fallbacks cannot loop, since each looks for its own mode. A server
 * success is written to the session, the account and the store before the signal goes out.
 */
#include "org/ActCompanyGetMy.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "api/JsonValues.h"
#include "app/FileLogger.h"
#include "app/SessionValues.h"
#include "login/IconDownloads.h"
#include "org/DBOrg.h"
#include "org/OrgReplies.h"
#include "storage/DBManager.h"
#include "storage/DBUsers.h"
#include "storage/UserStoreSource.h"

namespace {

// The server's own word that the user belongs to no company any more: an accepted request whose
// list is empty. A failed exchange, a refusal or a garbled reply says nothing about the company.
bool serverSaysNoCompany(const QByteArray& reply) {
    const QJsonObject obj = JsonValue::replyObject(reply);
    const QJsonValue result = obj.value(QLatin1String("result"));
    return !obj.isEmpty() && result.isDouble() && result.toDouble() == 0 &&
           obj.value(QLatin1String("list")).toArray().isEmpty();
}

// The stored logo URL to a local file, or the default logo and a queued download.
void resolveLogo(CompanyInfo& c, IconDownloads* icons) {
    // The default stands until a cached file is found, so a logo still to be downloaded shows as
    // the default in this result.
    c.logo_file = QStringLiteral(":/public/DefaultLogo.png");
    const QString path = UserRecords::iconCachePath(c.ico);
    if (path.isEmpty())
        return;
    if (QFile::exists(path)) {
        c.logo_file = path;
        return;
    }
    if (icons)
        icons->queueCompanyLogo(c.uuid, c.ico, path);
}

} // namespace

ActCompanyGetMy::ActCompanyGetMy(UserStoreSource& stores, IconDownloads* icons)
    : m_stores(stores), m_icons(icons) {
    m_http.setTimeout(15000);
}

void ActCompanyGetMy::startAsync(int mode) {
    qvLog()->print(3, "[Action] ActCompanyGetMy startAsync");
    m_mode = mode;
    if (mode == 0 || mode == 2)
        GetDataFromLocal();
    else
        emit sigStartAsync();
}

void ActCompanyGetMy::GetDataFromLocal() {
    qvLog()->print(3, "[Action] ActCompanyGetMy GetDataFromLocal");
    ActCompanyGetMyRsp rsp;
    DBOrg* db = m_stores.orgDb();
    if (db && db->getCompany(rsp.company)) {
        qvLog()->print(3, "[Action] ActCompanyGetMy GetDataFromLocal succeed");
        rsp.status = 0;
        resolveLogo(rsp.company, m_icons);
        emit sigGetHttpResult(rsp);
        return;
    }
    qvLog()->print(3, "[Action] ActCompanyGetMy GetDataFromLocal fail");
    if (m_mode == 2) {
        emit sigStartAsync();
        return;
    }
    // A fresh reply keeps its status 999 and carries nothing that getCompany may have put into the
    // first one.
    ActCompanyGetMyRsp failed;
    failed.msg = QStringLiteral("数据库读取失败。");
    emit sigGetHttpResult(failed);
}

bool ActCompanyGetMy::startAsync() {
    qvLog()->print(3, "[Action] ActCompanyGetMy GetDataFromServer");
    ParamList params;
    appendCommonParams(params);
    m_http.getForm(apiUrls().compMy, params);
    return true;
}

void ActCompanyGetMy::parseReply(ActCompanyGetMyRsp& rsp) {
    if (!OrgReplies::readFirstCompany(m_replyData, rsp.company, m_icons)) {
        // Drops what the reader may have filled in before it failed.
        rsp.company = CompanyInfo();
        rsp.status = 999;
        rsp.msg = QStringLiteral("获取公司列表失败！！！");
        return;
    }
    rsp.status = 0;
    rsp.msg = QStringLiteral("获取公司列表成功！！！");
}

void ActCompanyGetMy::handleResult() {
    // A cancelled run ends without a signal and leaves the session and the stores as they were.
    if (m_cancelled)
        return;
    ActCompanyGetMyRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.status = 1;
        rsp.msg = networkFailureText();
        rsp.errorNo = m_http.errorCode();
        rsp.innerMsg = m_http.errorString();
    } else {
        parseReply(rsp);
    }
    qvLog()->print(3, "[Action] ActCompanyGetMy httpFinished error=%d msg=%s errorNo=%d innerMsg=%s",
                   rsp.status, rsp.msg.toUtf8().constData(), rsp.errorNo, rsp.innerMsg.toUtf8().constData());
    if (rsp.status == 0) {
        setApiCompanyId(rsp.company.uuid);
        if (DBUsers* users = DBManager::instance()->userDb()) {
            DBUserInfo account;
            // The row is read first so that its other fields go back with the values they had;
            // without a row for the user nothing is updated.
            if (users->getUserById(apiUserId(), account)) {
                account.company = rsp.company.full_name;
                account.companyIcon = rsp.company.logo_file;
                users->updateUser(account);
            }
        }
        if (DBOrg* db = m_stores.orgDb())
            db->saveCompany(rsp.company);
        emit sigGetHttpResult(rsp);
        return;
    }
    // Later requests carry no company until a login or a successful run sets one again.
    if (m_http.errorCode() == 0 && serverSaysNoCompany(m_replyData))
        setApiCompanyId(QString());
    // The store's answer replaces the server's failure: receivers get status 0 with the stored
    // company, or 999 with the store's message.
    if (m_mode == 3) {
        GetDataFromLocal();
        return;
    }
    emit sigGetHttpResult(rsp);
}
