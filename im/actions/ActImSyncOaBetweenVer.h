#pragma once
// At most `limit` messages of one application conversation between two versions, and the version
// at which the next older page continues (0 when the reply names none). No retry.

#include "im/actions/ActImSyncOaBase.h"
#include "im/actions/ImActionRecords.h"

#include <functional>

class ActImSyncOaBetweenVer : public ActImSyncOaBase {
    Q_OBJECT
public:
    using Callback = std::function<void(const ActIMSyncOABetweenVerRsp&)>;

    ActImSyncOaBetweenVer();
    // Replaces every request field and the completion function; the device type is always 1.
    void setParam(const ActIMSyncBetweenVerReq& req, const Callback& callback);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_uuid;
    QString m_chatObjectId;
    qint64 m_leftVersion = 0;
    qint64 m_rightVersion = 0;
    qint32 m_limit = 0;
    Callback m_callback;
};
