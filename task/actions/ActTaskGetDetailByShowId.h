#pragma once
// The whole task for the number users see (a show id such as T123).

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

class UserStoreSource;

struct ActTaskGetDetailByShowIdRsp {
    bool isSucced = false;
    QString msg;
    TaskDetailInfo detail;
};

class ActTaskGetDetailByShowId : public TaskQuery<ActTaskGetDetailByShowIdRsp> {
    Q_OBJECT
public:
    // Reads and writes the task store of `stores`, which outlive it.
    explicit ActTaskGetDetailByShowId(UserStoreSource& stores, QObject* parent = nullptr);
    void startAsync(const QString& showId, int mode, Callback callback, void* userData);

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    bool readStore() override;
    void resetRecord() override;

private:
    UserStoreSource& m_stores;
};
