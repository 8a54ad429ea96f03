#pragma once
// One chat group with its members, from the store, the server or one after the other:
// mode 0 store only, 1 server only, 2 store then server, 3 server then store; any other mode
// as 1. Every result carries the requested group id.

#include <QObject>
#include <QString>

#include "im/groupacts/ActGroupCheckData.h"

class ActGroupDetailMem : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(const ActGroupDetailMemRsp* rsp, void* userData);

    ActGroupDetailMem() = default;
    // May call back before it returns.
    void startAsync(const QString& groupId, int mode, Callback callback, void* userData);
    QString groupId() const { return m_groupId; }

public slots:
    void slotGrpDetailMem(int msgId, int errorno, QString msg);

private:
    static void onChecked(const ActGroupCheckDataRsp* rsp, void* self);
    void localStep();
    void serverStep();
    void deliver(ActGroupDetailMemRsp& rsp);

    QString m_groupId;
    int m_mode = 1;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    int m_sequence = 0;
    ActGroupCheckData m_check;
};
