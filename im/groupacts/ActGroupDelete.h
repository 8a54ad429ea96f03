#pragma once
// Dissolves a chat group through the engine. It may be started again while an earlier start
// waits: only the answer to the latest start is delivered.

#include <QObject>
#include <QString>

#include "im/groupacts/GroupActionRecords.h"

class ActGroupDelete : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(const ActGroupRsp* rsp, void* userData);

    explicit ActGroupDelete(QObject* parent = nullptr) : QObject(parent) {}
    void startAsync(const QString& groupId, Callback callback, void* userData);

public slots:
    void slotGrpDelete(int msgId, int errorno, QString msg);

private:
    QString m_groupId;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    int m_sequence = 0;
};
