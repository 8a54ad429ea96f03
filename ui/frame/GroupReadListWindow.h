#pragma once
// The read and unread members of one group message; it shows itself once the lists are in.

#include <QString>

#include "ui/frame/StandaloneWindow.h"

class GroupReadListWindow : public virtual StandaloneWindow {
public:
    virtual void showReaders(const QString& msgId, const QString& chatObjId, int chatType) = 0;
};
