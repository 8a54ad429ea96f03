#pragma once
// One page of another user's task list of one kind and order, from the server. The record is
// held by the action and only added to: one action serves one request.

#include "api/TaskRecords.h"
#include "task/actions/TaskQueryAction.h"

struct ActTaskSearchRsp {
    bool isSucced = false;
    QString msg;
    int count = 0; // tasks of the whole list
    QList<ActTaskListItem> taskList;
};

class ActTaskSearch : public TaskQuery<ActTaskSearchRsp> {
    Q_OBJECT
public:
    ActTaskSearch();
    // False for an empty user, a negative start, a limit below 1, or while busy.
    bool startAsync(const QString& userId, int type, int sortType, int start, int limit, Callback callback,
                    void* userData);

    // The list kind as this endpoint names it; the principal's list for unknown kinds.
    static QString typeName(int type);
    // The server order of a list order, as compact JSON ("{}" for orders it has no column for).
    static QString sorterText(int sortType);

protected:
    QString requestUrl() const override;
    ParamList ownParams() const override;
    bool parseReply(const QByteArray& body) override;
    void resetRecord() override {}

private:
    int m_type = 0;
    int m_sortType = 0;
    int m_start = 0;
    int m_limit = 0;
};
