#pragma once
// The server addresses of the client, built once at start-up from the hosts of the installation
// settings, and the common parameters every request carries.
//
// Hosts (InstallSettings keys, with defaults): "server/apiHost" (task and user API and the web
// pages), "server/msgApiHost" (message API), "server/msgHost" and "server/msgPort" (messaging
// server). A host may carry ":port".

#include <QString>

#include "api/MyHttp.h"

// Kind 0: first API host base, 1: second API host base (scheme, "://", host, "/");
// 2: messaging host name; 3: messaging port as text; any other: empty.
QString getApiBaseUrl(int kind);

// Every endpoint of the HTTP API. Empty until initApiUrls() has run. A value ending in "/" is
// completed by the caller with an id (and ".json"); "%1" is replaced by an id.
struct ApiUrls {
    // Bases.
    QString taskServerUrl;
    QString msgServerUrl;
    QString taskServiceUrl;
    QString taskServiceRoot; // no trailing "/": the root of the web-page agent
    QString taskApiUrl;
    QString taskProxyUrl;
    QString msgServiceUrl;
    QString msgPrivateUrl;
    QString msgGroupUrl;

    // Task proxy: users, company, departments, verification codes.
    QString userLogin;
    QString userChangeLoginName;
    QString userDetail;
    QString userMy;
    QString userChangePassword;
    QString userUploadHeaderIco;
    QString userChangeHeaderIco;
    QString userHistoryHeaderIco;
    QString userDeleteHistoryHeaderIco;
    QString userCleanHeaderIco;
    QString userListManagerByUser;
    QString userSendMsgToMobile;
    QString compMy;
    QString compListDeptMemberSync;
    QString deptAddMember;
    QString deptDeleteMember;
    QString verifyCodeSendToMobile;
    QString verifyCodeSendToMail;
    QString verifyCodeCheck;
    QString verifyCodeCode;

    // Task API.
    QString task;
    QString taskMyUnRead;
    QString taskNew;
    QString appCheckUpgrade;
    QString reportTask;
    QString logListByRes;
    QString taskRead;
    QString taskReadBatch;
    QString taskSync;
    QString taskSyncDeleted;
    QString taskSyncCheck;
    QString taskDetail;
    QString taskGetModifyLock;
    QString taskGiveUpModifyLock;
    QString taskGetParentAndChild;
    QString taskList;
    QString taskChangeParent;
    QString taskChangeManager;
    QString taskUpdateMember;
    QString taskChangePlanEndDate;
    QString taskGetLockInfoByRes;
    QString commentSync;
    QString commentList;
    QString commentGetLast;
    QString postNew;
    QString fileUpload;
    QString fileTempUpload;
    QString hopeNew;
    QString hopeList;
    QString authorityGetAuthorizedMe;
    QString authorityListByUser;
    QString authorityListUser;
    QString authorityList;
    QString advice;
    QString creditFileManagerList;
    QString panMyFile;
    QString appInUseList;
    QString inboxSendService;
    QString inboxMailSync;
    QString inboxContactList;
    QString inboxAddContact;
    QString inboxUpdateContact;
    QString inboxDelContact;
    QString inboxChangeStatus;
    QString inboxDetail;
    QString inboxRead;
    QString inboxReadBatch;
    QString myGroupSync;
    QString myGroupNew;
    QString myGroupItem;
    QString myGroupMembers;

    // Web pages of the service, and two API paths beside them.
    QString postIndexPageUrl;
    QString postDetailPageUrl;
    QString documentCenterListPageUrl;
    QString documentCenterLogsPageUrl;
    QString regCompanyPageUrl;
    QString passwordPageUrl;
    QString adminIndexPageUrl;
    QString reportIndexPageUrl;
    QString reportDetailPageUrl;
    QString kpiListPageUrl;
    QString kpiUiPageUrl;
    QString kpiModalUiPageUrl;
    QString hrIndexPageUrl;
    QString reminderList;
    QString projectListPageUrl;
    QString projectDetailPageUrl;
    QString projectDetail;
    QString financeIndexPageUrl;
    QString crmIndexPageUrl;
    QString dashboardPageUrl;
    // The service's terms, the one page the terms dialog shows.
    QString serviceTermsPageUrl;

    // Message API.
    QString readGetNum;
    QString readGetUser;
    QString commContact;
    QString commSyncAll;
    QString commGetLowerVerMsg;
    QString commDelOne;
    QString commDelAll;
    QString ssettingGet;
    QString privateSyncAll;
    QString privateGetLowerVerMsg;
    QString privateDelOne;
    QString privateDelAll;
    QString groupSyncAll;
    QString groupGetLowerVerMsg;
    QString groupDelOne;
    QString groupDelAll;
};

// The table. Written only by initApiUrls on the main thread before any action exists.
const ApiUrls& apiUrls();

// Fills the table with the scheme and hosts of this moment.
void initApiUrls();

// Appends "app_key", "token" (when set), "comp_id" (when set), "plat" and "build".
void appendCommonParams(ParamList& params);

// The same parameters as query text beginning with "?", values percent-encoded.
QString appendCommonQuery();
