#pragma once
// The contacts hub's requests for tests: every request is recorded and held until the test
// answers it (the organisation at once with `orgAnswer` when `answerOrgAtOnce` is set); the group actions are
// recorded as "new <name> <type>", "add <group> <ids>", "update <group> <name>", "members <group> <now> /
// <old>" and answered at once, successfully unless `failing` names the action ("new", "add",
// "update", "members"), which then fails with `failMessage`.
#include "contacts/HubRequests.h"
#include "org/ActOrgGet.h"

#include <QList>
#include <QStringList>

class FakeHubRequests : public HubRequests {
public:
    RunningRequest requestOrg(const QString&, int mode, OrgDone done) override {
        orgModes << mode;
        if (answerOrgAtOnce)
            done(orgAnswer ? orgAnswer() : ActOrgGetRsp());
        else
            pendingOrg << std::move(done);
        return {};
    }
    RunningRequest requestGroupList(GroupListDone done) override {
        pendingGroups << std::move(done);
        return {};
    }
    RunningRequest requestGroupDetail(const QString& groupId, int, GroupDetailDone done) override {
        detailRequests << groupId;
        pendingDetails << std::move(done);
        return {};
    }
    RunningRequest requestCompany(CompanyDone done) override {
        pendingCompany << std::move(done);
        return {};
    }
    void setNoDisturb(const QString& id, int type, bool on, std::function<void(bool ok)> done) override {
        noDisturbCalls << QStringLiteral("%1 %2 %3").arg(id).arg(type).arg(on);
        pendingNoDisturb << std::move(done);
    }
    void requestAllPresence() override { ++presenceRequests; }

    void groupNew(const QString& name, const QString&, const QString&, int type, GroupActDone done) override {
        groupAct(QStringLiteral("new"), QStringLiteral("new %1 %2").arg(name).arg(type), newGroupId, done);
    }
    void groupAddMembers(const QString& groupId, const QStringList& ids, GroupActDone done) override {
        groupAct(QStringLiteral("add"), QStringLiteral("add %1 %2").arg(groupId, ids.join(',')), groupId,
                 done);
    }
    void groupUpdate(const QString& groupId, const QString& name, const QString&, const QString&, int,
                     GroupActDone done) override {
        groupAct(QStringLiteral("update"), QStringLiteral("update %1 %2").arg(groupId, name), groupId, done);
    }
    void groupUpdateMembers(const QString& groupId, const QStringList& now, const QStringList& old,
                            GroupActDone done) override {
        groupAct(QStringLiteral("members"),
                 QStringLiteral("members %1 %2 / %3").arg(groupId, now.join(','), old.join(',')), groupId,
                 done);
    }

    bool answerOrgAtOnce = false;
    std::function<ActOrgGetRsp()> orgAnswer;
    QList<int> orgModes;
    QList<OrgDone> pendingOrg;
    QList<GroupListDone> pendingGroups;
    QStringList detailRequests;
    QList<GroupDetailDone> pendingDetails;
    QList<CompanyDone> pendingCompany;
    QStringList noDisturbCalls;
    QList<std::function<void(bool)>> pendingNoDisturb;
    int presenceRequests = 0;
    QStringList groupCalls;
    QString newGroupId = QStringLiteral("g-new");
    QString failing;
    QString failMessage;

private:
    void groupAct(const QString& action, const QString& call, const QString& groupId,
                  const GroupActDone& done) {
        groupCalls << call;
        if (action == failing)
            done(false, failMessage, QString());
        else
            done(true, QString(), groupId);
    }
};
