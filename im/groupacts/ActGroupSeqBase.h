#pragma once
// What every engine action with a busy flag shares: the user data, the busy and cancelled
// flags and the sequence of the request it waits for. Every action of a kind hears every answer
// of that kind; the sequence alone picks its own.

#include <QObject>
#include <QString>

#include "im/groupacts/GroupActionRecords.h"

class ActGroupSeqBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isBusy() const { return m_busy; }
    // The answer still comes; it only clears busy.
    void cancel() { m_cancelled = true; }

protected:
    // Marks the start; false (nothing to do) while busy.
    bool beginStart(void* userData);
    // True when this answer is ours and to be delivered; an answer to a cancelled start only
    // clears busy.
    bool takeAnswer(int msgId);
    // Delivers an answer that carries only success and a message: logs it under `name`, calls
    // back and clears busy.
    void answer(const char* name, int errorno, const QString& msg,
                void (*callback)(const ActGroupRsp*, void*));

    void* m_userData = nullptr;
    bool m_busy = false;
    bool m_cancelled = false;
    int m_sequence = 0;
};
