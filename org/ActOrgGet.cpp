#include "org/ActOrgGet.h"

#include <QFile>

#include "api/ApiUrls.h"
#include "api/JsonReply.h"
#include "app/CommonHelpers.h"
#include "app/FileLogger.h"
#include "app/UserPaths.h"
#include "login/IconDownloads.h"
#include "login/UserRecords.h"
#include "org/DBOrg.h"
#include "org/OrgReplies.h"
#include "storage/UserStoreSource.h"

namespace {
const QString kDept = QStringLiteral("DEPT");
const QString kPerson = QStringLiteral("PERSON");
const QString kDeptMem = QStringLiteral("DEPT_MEM");
const QString kUserRel = QStringLiteral("USER_REL");
} // namespace

ActOrgGet::ActOrgGet(UserStoreSource& stores, const QString& companyId, ActOrgGetCallback callback,
                     void* userData, IconDownloads* icons)
    : m_stores(stores), m_callback(callback), m_userData(userData), m_icons(icons), m_companyId(companyId) {}

void ActOrgGet::startAsync(int mode) {
    qvLog()->print(3, "[Action] ActOrgGet startAsync companyId=%s", m_companyId.toUtf8().constData());
    m_mode = mode;
    m_versions.clear();
    if (DBOrg* db = m_stores.orgDb())
        db->getTableVersions(m_versions);
    if (m_versions.isEmpty()) {
        for (const QString& t : {kPerson, kDept, kDeptMem, kUserRel})
            m_versions.insert(t, -1);
    }
    // The running maxima start at what is asked: a table without changes in this run keeps its
    // stored version instead of falling back to a full download next time.
    m_syncData.deptVersion = qMax(m_syncData.deptVersion, m_versions.value(kDept, 0));
    m_syncData.personVersion = qMax(m_syncData.personVersion, m_versions.value(kPerson, 0));
    m_syncData.deptMemVersion = qMax(m_syncData.deptMemVersion, m_versions.value(kDeptMem, 0));
    m_syncData.userRelVersion = qMax(m_syncData.userRelVersion, m_versions.value(kUserRel, 0));
    if ((mode & ~2) == 0)
        GetDataFromLocal();
    else
        GetDataFromServer();
}

void ActOrgGet::GetDataFromServer() {
    qvLog()->print(3, "[Action] ActOrgGet GetDataFromServer");
    emit sigStartAsync();
}

void ActOrgGet::GetDataFromLocal() {
    qvLog()->print(3, "[Action] ActOrgGet GetDataFromLocal");
    ActOrgGetRsp rsp;
    if (readLocalOrg(rsp)) {
        invokeCallback(&rsp);
        return;
    }
    qvLog()->print(3, "[Action] ActOrgGet GetDataFromLocal fail");
    if (m_mode == 2) {
        GetDataFromServer();
        return;
    }
    ActOrgGetRsp failed;
    invokeCallback(&failed);
}

bool ActOrgGet::readLocalOrg(ActOrgGetRsp& rsp) {
    DBOrg* db = m_stores.orgDb();
    QList<DeptInfo> depts;
    QList<PersonInfo> persons;
    DeptMemHash mems;
    if (!db || !db->loadOrgTree(depts, persons, mems))
        return false;
    qvLog()->print(3, "[Action] ActOrgGet GetDataFromLocal succeed");
    rsp.isSucced = true;
    rsp.depts += depts;
    // The head-icon folder once for all: finding it reads the settings and checks three folders.
    QString headDir;
    bool headDirFound = false;
    const QString woman = defaultWomanHead();
    const QString man = defaultManHead();
    for (PersonInfo& p : persons) {
        PhotoPath file;
        if (UserRecords::isCacheableIcon(p.userIcon)) {
            if (!headDirFound) {
                headDir = userHeadIcoDir();
                headDirFound = true;
            }
            file = UserRecords::iconCacheFile(headDir, p.userIcon);
        }
        const QString cached = file.path();
        if (!cached.isEmpty() && QFile::exists(cached)) {
            p.headImagePath = cached;
        } else {
            p.headImagePath = p.sex == 1 ? woman : man;
            // The queue keeps the one folder string and each person's file name.
            if (!file.isEmpty() && m_icons)
                m_icons->queueUserHead(p.id, p.userIcon, file);
        }
    }
    rsp.persons += persons;
    rsp.deptMems += mems;
    return true;
}

bool ActOrgGet::startAsync() {
    const auto version = [this](const QString& table) { return QString::number(m_versions.value(table, 0)); };
    ParamList params;
    appendCommonParams(params);
    params.append({QStringLiteral("dept_version"), version(kDept)});
    params.append({QStringLiteral("user_version"), version(kPerson)});
    params.append({QStringLiteral("dept_user_rel_version"), version(kDeptMem)});
    params.append({QStringLiteral("user_rel_version"), version(kUserRel)});
    params.append({QStringLiteral("comp_id"), m_companyId});
    params.append({QStringLiteral("limit"), QStringLiteral("100")});
    m_http.getForm(apiUrls().compListDeptMemberSync, params);
    return true;
}

bool ActOrgGet::parseReply(ActOrgGetRsp& rsp) {
    const bool more = OrgReplies::readOrgSyncPage(m_replyData, m_syncData, rsp.isSucced, rsp.msg);
    m_versions.insert(kDept, m_syncData.deptVersion);
    m_versions.insert(kPerson, m_syncData.personVersion);
    m_versions.insert(kDeptMem, m_syncData.deptMemVersion);
    m_versions.insert(kUserRel, m_syncData.userRelVersion);
    return more;
}

void ActOrgGet::handleResult() {
    if (m_cancelled)
        return;
    ActOrgGetRsp rsp;
    if (m_http.errorCode() != 0) {
        rsp.msg = networkFailureText();
        qvLog()->print(3, "[Action] ActOrgGet httpFinished error=%d msg=%s", m_http.errorCode(),
                       m_http.errorString().toUtf8().constData());
    } else {
        qvLog()->print(3, "[Action] ActOrgGet httpFinished isSucced=%d msg=%s", 0, "");
        if (parseReply(rsp)) {
            GetDataFromServer();
            return;
        }
    }
    if (rsp.isSucced) {
        if (DBOrg* db = m_stores.orgDb())
            db->applyOrgSync(m_syncData);
        readLocalOrg(rsp);
        invokeCallback(&rsp);
        return;
    }
    if (m_mode == 3) {
        GetDataFromLocal();
        return;
    }
    invokeCallback(&rsp);
}

void ActOrgGet::invokeCallback(ActOrgGetRsp* rsp) {
    if (m_callback)
        m_callback(rsp, m_userData);
}
