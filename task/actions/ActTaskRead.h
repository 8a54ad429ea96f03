#pragma once
// Marks one task read on the server; the reply names the ids the server marked.

#include "task/actions/TaskQueryAction.h"

#include <QStringList>

struct ActTaskReadRsp {
    bool isSucced = false;
    QString msg;
    QString requestKey;
    QString taskId;
    QStringList readIds;
};

class ActTaskRead : public TaskQuery<ActTaskReadRsp> {
    Q_OBJECT
public:
    ActTaskRead();
    // A key of the owner's choosing, handed back in the record.
    void setRequestKey(const QString& key) { m_requestKey = key; }
    QString requestKey() const { return m_requestKey; }
    // False while busy.
    bool startAsync(const QString& taskId, Callback callback, void* userData);

protected:
    QString requestUrl() const override;
    bool parseReply(const QByteArray& body) override;
    void resetRecord() override;

private:
    QString m_requestKey;
};
