#pragma once
// What the history window needs of the program above it: deleting a conversation's records goes
// through the standalone windows' manager (confirmation, the server, then the store). The
// program's owner implements it and gives it to each history window; a window without it logs
// the step and deletes nothing.

#include "app/CommonTypes.h"

#include <QString>

class Message_manager;

class HistoryOps {
public:
    virtual ~HistoryOps() = default;
    // Once the records are gone, `window` is told through slotDelRecordSuccessUpdate().
    virtual void deleteAllChatRecords(Message_manager& window, const QString& chatObjId,
                                      UserChatWidgetType type) = 0;
};
