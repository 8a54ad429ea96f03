#pragma once
// The chat window's server requests for tests: every request is recorded and held until the
// test answers it through the kept completion; a group detail answer may be set to come at once.
#include "im/chatwin/ChatWinRequests.h"
#include "im/groupacts/GroupActionRecords.h"
#include "im/sync/ZulInterfaceParams.h"
#include "login/ActUserGet.h"

#include <QList>
#include <QMap>
#include <QStringList>

class FakeChatWinRequests : public ChatWinRequests {
public:
    struct Rename {
        GroupUpdateParam param;
        std::function<void(bool, const QString&)> done;
    };

    RunningRequest startUserGet(const QString& userId,
                                std::function<void(const ActUserGetRsp&)> done) override {
        userRequests << userId;
        userGets.insert(userId, std::move(done));
        return {};
    }
    RunningRequest startGroupDetail(const QString& groupId, int mode,
                                    std::function<void(const ActGroupDetailMemRsp&)> done) override {
        groupRequests << groupId + QLatin1Char('/') + QString::number(mode);
        if (groupAnswer)
            done(groupAnswer(groupId));
        else
            groupGets.insert(groupId, std::move(done));
        return {};
    }
    RunningRequest startGroupRename(const GroupUpdateParam& param,
                                    std::function<void(bool ok, const QString& msg)> done) override {
        renames.append({param, std::move(done)});
        return {};
    }

    // Profile requests by id, and the completion of the latest for each id.
    QStringList userRequests;
    QMap<QString, std::function<void(const ActUserGetRsp&)>> userGets;
    // Group requests as "id/mode", and the completion of the latest held one for each id.
    QStringList groupRequests;
    QMap<QString, std::function<void(const ActGroupDetailMemRsp&)>> groupGets;
    // Set: answers every group request before the start returns.
    std::function<ActGroupDetailMemRsp(const QString& groupId)> groupAnswer;
    QList<Rename> renames;
};
