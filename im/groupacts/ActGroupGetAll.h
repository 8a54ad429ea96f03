#pragma once
// The stored chat-group list; the first time in a program run the list is checked with the
// server first.

#include <QObject>

#include "im/groupacts/ActGroupCheckData.h"

class ActGroupGetAll : public QObject {
    Q_OBJECT
public:
    using Callback = void (*)(const ActGroupGetAllRsp* rsp, void* userData);

    ActGroupGetAll() = default;
    // May call back before it returns.
    void startAsync(Callback callback, void* userData);

private:
    static void onChecked(const ActGroupCheckDataRsp* rsp, void* self);
    void readStore();

    Callback m_callback = nullptr;
    void* m_userData = nullptr;
    ActGroupCheckData m_check;
};
