#pragma once
// Sends one piece of user feedback with the sender's id, the platform and the installed version.
// Usage: construct, connect sigGetHttpResult, setContent(text), ActBase::start(). An empty text
// is sent without "content"; the feedback window checks the text first. Main thread.

#include "api/ActBase.h"
#include "posts/PostRecords.h"

class ActAdvice : public ActBase {
    Q_OBJECT
public:
    ActAdvice();

    // Stores the text; does not start the request.
    void setContent(const QString& text);
    QString content() const { return m_content; }

    // The platform the server is told, beside the common "plat".
    static QString platformName();

signals:
    // Once per finished request that was not cancelled.
    void sigGetHttpResult(ActAdviceRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_content;
};
