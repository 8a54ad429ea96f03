#pragma once
// One project of the task service with its creator and partners, for the work pages' question
// whether the user may open it. Usage: construct, connect sigGetHttpResult, setAutoDelete(true),
// startWithId(id). Main thread.

#include "api/ActBase.h"
#include "posts/PostRecords.h"

class ActGetProjectDetail : public ActBase {
    Q_OBJECT
public:
    ActGetProjectDetail();

    // Stores the id and starts the request; always true.
    bool startWithId(const QString& projectId);
    QString projectId() const { return m_projectId; }
    // The address of a project: the id is one path segment, whatever it holds.
    static QString urlFor(const QString& projectId);

signals:
    // Once per finished request that was not cancelled.
    void sigGetHttpResult(ActGetProjectDetailRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_projectId;
};
