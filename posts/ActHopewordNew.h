#pragma once
// Publishes one culture wish: its text and the name and job title of who speaks it. The result
// carries the wish as the server stored it. Main thread.

#include "api/ActBase.h"
#include "posts/PostRecords.h"

class ActHopewordNew : public ActBase {
    Q_OBJECT
public:
    ActHopewordNew();

    // Stores the texts and starts the request; always true. Empty texts are sent as they are.
    bool startNew(const QString& content, const QString& speakerName, const QString& jobName);

signals:
    // Once per finished request that was not cancelled.
    void sigGetHttpResult(ActHopewordNewRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_content;
    QString m_speakerName;
    QString m_jobName;
};
