#include "im/groupacts/ActGroupSeqBase.h"

bool ActGroupSeqBase::beginStart(void* userData)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_cancelled = false;
    m_sequence = 0;
    m_userData = userData;
    return true;
}

bool ActGroupSeqBase::takeAnswer(int msgId)
{
    if (msgId != m_sequence)
        return false;
    if (m_cancelled) {
        m_busy = false;
        return false;
    }
    return true;
}
