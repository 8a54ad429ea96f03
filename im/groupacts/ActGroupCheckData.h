#pragma once
// Has the server check the stored chat-group list: the request carries the stored list
// version and the interface layer writes what comes back before it answers. Reports only
// whether that worked.

#include <QObject>

#include "im/groupacts/GroupActionRecords.h"

class ActGroupCheckData : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(const ActGroupCheckDataRsp* rsp, void* userData);

    ActGroupCheckData() = default;
    // Returns the request's sequence.
    int startAsync(Callback callback, void* userData);

    // Set by the first successful check of a program run, never cleared.
    static bool groupListChecked();
    static void setGroupListChecked(bool checked); // the run's first check; tests

public slots:
    void slotGrpList(int msgId, int erron, quint64 version, QString msg);

private:
    int m_sequence = 0;
    Callback m_callback = nullptr;
    void* m_userData = nullptr;
};
