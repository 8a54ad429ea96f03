#include "im/groupacts/ActGroupSeqBase.h"

#include "app/FileLogger.h"

bool ActGroupSeqBase::beginStart(void* userData) {
    if (m_busy)
        return false;
    m_busy = true;
    m_cancelled = false;
    m_sequence = 0;
    m_userData = userData;
    return true;
}

bool ActGroupSeqBase::takeAnswer(int msgId) {
    if (msgId != m_sequence)
        return false;
    if (m_cancelled) {
        m_busy = false;
        return false;
    }
    return true;
}

void ActGroupSeqBase::answer(const char* name, int errorno, const QString& msg,
                             void (*callback)(const ActGroupRsp*, void*)) {
    ActGroupRsp rsp;
    rsp.msg = msg;
    rsp.isSucceed = errorno == 0;
    if (errorno != 0)
        qvLog()->print(3, "[Action] %s httpFinished error=%d msg=%s", name, errorno,
                       msg.toUtf8().constData());
    else
        qvLog()->print(3, "[Action] %s httpFinished isSucced=%d msg=%s", name, 1, msg.toUtf8().constData());
    if (callback)
        callback(&rsp, m_userData);
    m_busy = false;
}
