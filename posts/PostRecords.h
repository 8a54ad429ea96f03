#pragma once
// Request and result records of the post, culture-wish, feedback, reminder, project and update
// actions. Plain values, carried by queued and direct signals alike.
//
// The records that begin with ActRspHeader use its `error` as the status: 0 success, 1 transport
// failure or time-out, 2 token expired, 999 any other failure.

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "api/JsonReply.h"

// Post kinds, shared by both editors, the post action and the page requests that open them.
enum PostKind { PostKindDefault = 0, PostKindNotice = 1, PostKindVote = 2, PostKindActivity = 3 };

struct ActPostNewReq {
    QString summary;
    QString name;
    QString content;
    QString previewImage;
    QStringList userIds;
    int postType = PostKindDefault;
    int voteType = 0; // 0 single choice, 1 multiple choice
    int openType = 0; // 0 the whole company, 1 only the people of userIds
    bool isActivityLimited = false;
    bool sendPush = true;
    quint32 activityLimitNum = 0;
    QStringList items;  // vote options in display order
    QStringList resIds; // resource ids of uploaded attachments
};
Q_DECLARE_METATYPE(ActPostNewReq)

struct ActPostNewRsp {
    bool isSucced = false;
    QString msg;
};
Q_DECLARE_METATYPE(ActPostNewRsp)

struct ActGetAppUpdateInfoRsp : ActRspHeader {
    bool hasNewVersion = false;
    QString updateTips;
    QString appId;
    QString appName;
    QString appLogo;
    QString appBuilder;
    QString appSite;
    QString appDesc;
    QString patchMd5;
    QString patchUrl;
    QString patchEdition;
    QString patchCmd;
    QString patchSize;
    QString patchBuild; // decimal text of the integral "build", "0" when it is none
    QString patchDesc;
};
Q_DECLARE_METATYPE(ActGetAppUpdateInfoRsp)

struct ActAdviceRsp : ActRspHeader {};
Q_DECLARE_METATYPE(ActAdviceRsp)

struct ProjectPartner {
    QString uuid;
    QString userId;
    QString nickName;
    QString role;
    int deleteFlag = 0;
    QString clazz;
};

struct ProjectDetailInfo {
    QList<ProjectPartner> partners;
    QString uuid;
    QString name;
    int liked = -1; // -1 survives only a reply that is no JSON
    QString summary;
    int deleteFlag = -1;
    int isDelete = -1;
    QString creatorId;
};

struct ActGetProjectDetailRsp {
    QString msg;
    bool isSucced = false;
    ProjectDetailInfo project;
};
Q_DECLARE_METATYPE(ActGetProjectDetailRsp)

// Reminder kinds: 0 all, 1 "hr", 2 "finance", 3 "project", 4 "kpi", 5 "contact" or "customer",
// 6 "bbs".
struct ActGetNoticeRsp {
    bool isSucced = false;
    int type = 0; // the kind that was asked for
    QString msg;
    QMap<int, bool> reminders; // only the kinds the reply mentions
};
Q_DECLARE_METATYPE(ActGetNoticeRsp)

struct HopeWordItem {
    QString uuid;
    QString content;
    QString speakerName;
    QString jobName;
};

struct ActHopeWordGetRsp : ActRspHeader {
    QList<HopeWordItem> list;
};
Q_DECLARE_METATYPE(ActHopeWordGetRsp)

struct ActHopewordNewRsp : ActRspHeader {
    QString uuid;
    QString content;
    QString speakerName;
    QString jobName;
};
Q_DECLARE_METATYPE(ActHopewordNewRsp)
