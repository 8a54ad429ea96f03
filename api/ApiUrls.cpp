/*
 * Builds the endpoint table and the parameters common to requests. initApiUrls() gets scheme and
 * hosts through getApiBaseUrl(), derives a chain of base prefixes from them and hangs each
 * endpoint path on one of these; the finished table then replaces the content of the shared one
 * that apiUrls() hands out. The common parameters don't come from the table: appendCommonParams()
 * and appendCommonQuery() read the session afresh at each call, one giving a list and one encoded
 * query text, and the two must stay in step.
 */
#include "api/ApiUrls.h"

#include <QUrl>

#include "app/InstallSettings.h"
#include "app/SessionValues.h"

namespace {
ApiUrls g_urls;

QString scheme() { return useHttpsScheme() ? QStringLiteral("https") : QStringLiteral("http"); }

// Encodes the UTF-8 bytes of the value and leaves only letters, digits and "-._~" as they are, so
// the result is ASCII and fromLatin1 loses nothing. "a+b&c" becomes "a%2Bb%26c".
QString enc(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }
} // namespace

// Kinds 0 and 1 give a complete base ending in "/", so paths are appended without a leading slash.
// Kinds 2 and 3 give bare parts with neither scheme nor slash.
QString getApiBaseUrl(int kind) {
    switch (kind) {
    case 0:
        return scheme() + QStringLiteral("://") +
               InstallSettings::text(QStringLiteral("server/apiHost"), QStringLiteral("task.quorvane.com")) +
               QLatin1Char('/');
    case 1:
        return scheme() + QStringLiteral("://") +
               InstallSettings::text(QStringLiteral("server/msgApiHost"),
                                     QStringLiteral("msg.quorvane.com")) +
               QLatin1Char('/');
    case 2:
        return InstallSettings::text(QStringLiteral("server/msgHost"), QStringLiteral("im.quorvane.com"));
    case 3:
        // The port is a number in the settings and text here, because all kinds share one return
        // type; the fallback comes out as "17000".
        return QString::number(InstallSettings::port(QStringLiteral("server/msgPort"), 17000));
    // An unknown kind raises no error: the caller gets an empty text and has to check for it.
    default:
        return QString();
    }
}

const ApiUrls& apiUrls() { return g_urls; }

void initApiUrls() {
    // Filled as a local table and published in one assignment at the end, so code called on the
    // way doesn't see the shared one half built.
    ApiUrls u;
    u.taskServerUrl = getApiBaseUrl(0);
    u.msgServerUrl = getApiBaseUrl(1);
    // From here on order matters: each base is the front part of later ones, and a base read
    // before its assignment would be empty and leave bare paths. Through this chain taskProxyUrl
    // ends in "/qtask/proxy/" and userLogin in "/qtask/proxy/user/login.json".
    u.taskServiceUrl = u.taskServerUrl + QStringLiteral("qtask/");
    // Built from taskServerUrl and not from taskServiceUrl, which already ends in "/".
    // ActWebviewHttpAgent::fullUrlFor puts a page path straight behind it: "/a.html" gives
    // "qtask/a.html", while "a.html" would give "qtaska.html", so the path has to bring its own
    // slash.
    u.taskServiceRoot = u.taskServerUrl + QStringLiteral("qtask");
    u.taskApiUrl = u.taskServiceUrl + QStringLiteral("api/");
    u.taskProxyUrl = u.taskServiceUrl + QStringLiteral("proxy/");
    u.msgServiceUrl = u.msgServerUrl + QStringLiteral("qmsg/");
    u.msgPrivateUrl = u.msgServiceUrl + QStringLiteral("private/");
    u.msgGroupUrl = u.msgServiceUrl + QStringLiteral("group/");

    // A reference into the local table, not a copy, like the other short names below: changing a
    // base after this point would change the paths still to be built, but not those already made.
    const QString& p = u.taskProxyUrl;
    u.userLogin = p + QStringLiteral("user/login.json");
    u.userChangeLoginName = p + QStringLiteral("user/my/change_login_name.json");
    u.userDetail = p + QStringLiteral("user/detail/");
    u.userMy = p + QStringLiteral("user/my.json");
    u.userChangePassword = p + QStringLiteral("user/my/change_password.json");
    u.userUploadHeaderIco = p + QStringLiteral("user/my/upload_header_ico.json");
    u.userChangeHeaderIco = p + QStringLiteral("user/my/change_header_ico.json");
    u.userHistoryHeaderIco = p + QStringLiteral("user/my/history_header_ico.json");
    u.userDeleteHistoryHeaderIco = p + QStringLiteral("user/my//delete_history_header_ico.json");
    u.userCleanHeaderIco = p + QStringLiteral("user/my/clean_header_ico.json");
    u.userListManagerByUser = p + QStringLiteral("user_rel/list_manager_by_user/");
    u.userSendMsgToMobile = p + QStringLiteral("user/send_msg_to_mobile.json");
    u.compMy = p + QStringLiteral("comp/my.json");
    u.compListDeptMemberSync = p + QStringLiteral("comp/list_dept_member/sync.json");
    u.deptAddMember = p + QStringLiteral("dept/add_member.json");
    u.deptDeleteMember = p + QStringLiteral("dept/delete_member.json");
    u.verifyCodeSendToMobile = p + QStringLiteral("verify_code/send_to_mobile.json");
    u.verifyCodeSendToMail = p + QStringLiteral("verify_code/send_to_mail.json");
    u.verifyCodeCheck = p + QStringLiteral("verify_code/check.json");
    u.verifyCodeCode = p + QStringLiteral("verify_code/code.json");

    const QString& a = u.taskApiUrl;
    u.task = a + QStringLiteral("task/");
    // Uses u.task, so it has to stay after the line that sets it; the other task paths start from
    // the API base and don't depend on it.
    u.taskMyUnRead = u.task + QStringLiteral("my_un_read.json");
    u.taskNew = a + QStringLiteral("task.json");
    u.appCheckUpgrade = a + QStringLiteral("app/check_upgrade.json");
    u.reportTask = a + QStringLiteral("report/task.json");
    u.logListByRes = a + QStringLiteral("log/list_by_res.json");
    u.taskRead = a + QStringLiteral("task/read/");
    u.taskReadBatch = a + QStringLiteral("v2/task/read_batch.json");
    u.taskSync = a + QStringLiteral("task/sync.json");
    u.taskSyncDeleted = a + QStringLiteral("task/sync_deleted.json");
    u.taskSyncCheck = a + QStringLiteral("task/sync_check.json");
    u.taskDetail = a + QStringLiteral("task/detail/");
    u.taskGetModifyLock = a + QStringLiteral("task/get_modify_lock/");
    u.taskGiveUpModifyLock = a + QStringLiteral("task/give_up_modify_lock/");
    u.taskGetParentAndChild = a + QStringLiteral("task/get_parent_and_child/");
    u.taskList = a + QStringLiteral("v2/task/list.json");
    u.taskChangeParent = a + QStringLiteral("task/change_parent/");
    u.taskChangeManager = a + QStringLiteral("task/change_manager/");
    u.taskUpdateMember = a + QStringLiteral("task/update_member/");
    u.taskChangePlanEndDate = a + QStringLiteral("task/change_plan_end_date/");
    u.taskGetLockInfoByRes = a + QStringLiteral("task/get_lock_info_by_res/");
    u.commentSync = a + QStringLiteral("comment/sync.json");
    u.commentList = a + QStringLiteral("comment/list.json");
    u.commentGetLast = a + QStringLiteral("comment/get_last.json");
    u.postNew = a + QStringLiteral("v2/post.json");
    u.fileUpload = a + QStringLiteral("file.json");
    u.fileTempUpload = a + QStringLiteral("file/temp.json");
    u.hopeNew = a + QStringLiteral("hope.json");
    u.hopeList = a + QStringLiteral("hope/list.json");
    u.authorityGetAuthorizedMe = a + QStringLiteral("authority/get_authorized_me.json");
    u.authorityListByUser = a + QStringLiteral("authority/list_by_user.json");
    u.authorityListUser = a + QStringLiteral("authority/list_user.json");
    u.authorityList = a + QStringLiteral("authority/list.json");
    u.advice = a + QStringLiteral("advice.json");
    u.creditFileManagerList = a + QStringLiteral("credit/file_manager/list.json");
    // A template, not yet a usable address: the id has to take the place of "%1" first. For id 7
    // the path ends in "pan/my/file/7.json".
    u.panMyFile = a + QStringLiteral("pan/my/file/%1.json");
    u.appInUseList = a + QStringLiteral("app/in_use_list.json");
    u.inboxSendService = a + QStringLiteral("inbox/send_service.json");
    u.inboxMailSync = a + QStringLiteral("inbox/mail/sync.json");
    u.inboxContactList = a + QStringLiteral("inbox/user/contact_list.json");
    u.inboxAddContact = a + QStringLiteral("inbox/user/add_contact.json");
    u.inboxUpdateContact = a + QStringLiteral("inbox/user/update_contact/");
    u.inboxDelContact = a + QStringLiteral("inbox/user/del_contact/");
    u.inboxChangeStatus = a + QStringLiteral("v2/inbox/mail/change_status.json");
    u.inboxDetail = a + QStringLiteral("inbox/%1/detail.json");
    u.inboxRead = a + QStringLiteral("inbox/read.json");
    u.inboxReadBatch = a + QStringLiteral("inbox/read_batch.json");
    u.myGroupSync = a + QStringLiteral("/user/my_group/sync.json");
    u.myGroupNew = a + QStringLiteral("/user/my_group.json");
    u.myGroupItem = a + QStringLiteral("/user/my_group/%1.json");
    u.myGroupMembers = a + QStringLiteral("/user/my_group/%1/members.json");

    const QString& s = u.taskServiceUrl;
    u.postIndexPageUrl = s + QStringLiteral("face/modules/post/index.html");
    u.postDetailPageUrl = s + QStringLiteral("face/modules/post/detail.html");
    u.documentCenterListPageUrl = s + QStringLiteral("html/quorvaneQT/document_center/list.html");
    u.documentCenterLogsPageUrl = s + QStringLiteral("html/quorvaneQT/document_center/logs.html");
    u.regCompanyPageUrl = s + QStringLiteral("reg/index.html");
    u.passwordPageUrl = s + QStringLiteral("html/quorvaneQT/password.html");
    u.adminIndexPageUrl = s + QStringLiteral("admin/index.html");
    u.reportIndexPageUrl = s + QStringLiteral("face/modules/report/index.html");
    u.reportDetailPageUrl = s + QStringLiteral("face/modules/report/reportDetail.html");
    u.kpiListPageUrl = s + QStringLiteral("html/quorvaneQT/kpi/list.html");
    u.kpiUiPageUrl = s + QStringLiteral("html/quorvaneQT/kpi/kpi_ui.html");
    u.kpiModalUiPageUrl = s + QStringLiteral("html/quorvaneQT/kpi/kpi_modal_ui.html");
    u.hrIndexPageUrl = s + QStringLiteral("face/modules/hr/index.html");
    u.reminderList = s + QStringLiteral("api/reminder/list.json");
    u.projectListPageUrl = s + QStringLiteral("html/quorvaneQT/project/list.html");
    u.projectDetailPageUrl = s + QStringLiteral("html/quorvaneQT/project/detail.html");
    u.projectDetail = s + QStringLiteral("api/project/detail/%1.json");
    u.financeIndexPageUrl = s + QStringLiteral("face/modules/finance/index.html");
    u.crmIndexPageUrl = s + QStringLiteral("face/modules/crm/index.html");
    u.dashboardPageUrl = s + QStringLiteral("face/modules/analyze/index.html");
    u.serviceTermsPageUrl = s + QStringLiteral("html/terms.html");

    const QString& m = u.msgServiceUrl;
    u.readGetNum = m + QStringLiteral("read/get_num");
    u.readGetUser = m + QStringLiteral("read/get_user");
    u.commContact = m + QStringLiteral("comm/contact");
    u.commSyncAll = m + QStringLiteral("comm/sync_all");
    u.commGetLowerVerMsg = m + QStringLiteral("comm/get_lower_ver_msg");
    u.commDelOne = m + QStringLiteral("comm/del_one");
    u.commDelAll = m + QStringLiteral("comm/del_all");
    u.ssettingGet = m + QStringLiteral("ssetting/get");
    // From here the paths hang on the private and group bases, so equal endings stay distinct:
    // "qmsg/comm/sync_all", "qmsg/private/sync_all" and "qmsg/group/sync_all".
    u.privateSyncAll = u.msgPrivateUrl + QStringLiteral("sync_all");
    u.privateGetLowerVerMsg = u.msgPrivateUrl + QStringLiteral("get_lower_ver_msg");
    u.privateDelOne = u.msgPrivateUrl + QStringLiteral("del_one");
    u.privateDelAll = u.msgPrivateUrl + QStringLiteral("del_all");
    u.groupSyncAll = u.msgGroupUrl + QStringLiteral("sync_all");
    u.groupGetLowerVerMsg = u.msgGroupUrl + QStringLiteral("get_lower_ver_msg");
    u.groupDelOne = u.msgGroupUrl + QStringLiteral("del_one");
    u.groupDelAll = u.msgGroupUrl + QStringLiteral("del_all");

    // The only write to the shared table; a later call replaces the whole of it, so no entry keeps
    // an old host.
    g_urls = u;
}

// Adds to the end and leaves earlier entries alone, so calling it twice on one list doubles the
// parameters. Values go in unencoded, unlike in appendCommonQuery().
void appendCommonParams(ParamList& params) {
    params.append({QStringLiteral("app_key"), apiAppKey()});
    // The signed-in session's token and company, read together: never one user's token with
    // another's company, and nothing once the session ended.
    const RequestIds ids = apiRequestIds();
    if (!ids.token.isEmpty())
        params.append({QStringLiteral("token"), ids.token});
    if (!ids.companyId.isEmpty())
        params.append({QStringLiteral("comp_id"), ids.companyId});
    params.append({QStringLiteral("plat"), apiPlatform()});
    params.append({QStringLiteral("build"), apiBuild()});
}

// Without a session, key "k", platform "p" and build "1" give "?app_key=k&plat=p&build=1"; token
// "t+1" and company "9" add "&token=t%2B1&comp_id=9" after the key. app_key is there in every
// case, so a caller can join more parameters with "&".
QString appendCommonQuery() {
    // Values are encoded: a token or key holding "&", "#" or "+" must not change the query.
    QString q = QStringLiteral("?app_key=") + enc(apiAppKey());
    const RequestIds ids = apiRequestIds();
    // An empty id drops the whole parameter, not just its value, so the server doesn't see
    // "token=" with nothing behind it.
    if (!ids.token.isEmpty())
        q += QStringLiteral("&token=") + enc(ids.token);
    if (!ids.companyId.isEmpty())
        q += QStringLiteral("&comp_id=") + enc(ids.companyId);
    q += QStringLiteral("&plat=") + enc(apiPlatform());
    q += QStringLiteral("&build=") + enc(apiBuild());
    return q;
}
