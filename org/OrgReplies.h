#pragma once
// Readers of the organisation replies: a page of the versioned organisation synchronisation,
// the user's company list and the self-built group replies. They read loosely typed JSON with
// fixed defaults and never fail on a value of the wrong type.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "org/MyGroupRecords.h"
#include "org/OrgRecords.h"

class IconDownloads;

namespace OrgReplies {

// One synchronisation page, appended to `data` with its running maxima raised. Sets isSucced and
// msg from the envelope; returns true when the page was good and says that more follow.
bool readOrgSyncPage(const QByteArray& reply, OrgSyncData& data, bool& isSucced, QString& msg);

// The first company of "list"; false when there is none. The logo is resolved (and its
// download queued in `icons`, null: not queued) as for every company read.
bool readFirstCompany(const QByteArray& reply, CompanyInfo& company, IconDownloads* icons);

// The self-built group replies: "result" (-1 when absent) and "msg" of the top-level object.
bool readMyGroupEnvelope(const QJsonObject& reply, QString& msg);
MyGroupInfo readMyGroup(const QJsonObject& group);
MyGroupMemberInfo readMyGroupMember(const QJsonObject& member);

} // namespace OrgReplies
