#pragma once
// The signed-in user's unread tasks, handed over as the reply bytes.

#include "api/ActBase.h"

#include <QByteArray>

class ActTaskSyncUnRead : public ActBase {
    Q_OBJECT
public:
    explicit ActTaskSyncUnRead(QObject* parent = nullptr);

signals:
    void sigGetHttpResult(QByteArray data);

protected:
    bool startAsync() override;
    void handleResult() override;
};
