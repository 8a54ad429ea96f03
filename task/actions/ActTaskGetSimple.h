#pragma once
// The show id, subject and kind of one task.

#include "task/actions/TaskQueryAction.h"

class UserStoreSource;

struct ActTaskGetSimpleRsp {
    bool isSucced = false;
    QString msg;
    QString taskId;
    QString id;
    QString showId;
    QString name;
    int groupType = 0;
};

class ActTaskGetSimple : public TaskQuery<ActTaskGetSimpleRsp> {
    Q_OBJECT
public:
    // Reads and writes the task store of `stores`, which outlive it.
    explicit ActTaskGetSimple(UserStoreSource& stores);
    ~ActTaskGetSimple() override;
    void startAsync(const QString& taskId, int mode, Callback callback, void* userData);

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    bool readStore() override;
    void resetRecord() override;
    const char* parsedLogName() const override { return "ActTaskGetSimplel"; }

private:
    UserStoreSource& m_stores;
};
