#include "zul/ZulMessage.h"

#include <google/protobuf/message.h>

#include "zul/ZulCodec.h"

void ZulMessage::releaseMessage()
{
    if (m_inline)
        m_message->~Message();
    else
        delete m_message;
    m_message = nullptr;
    m_inline = false;
}

void ZulMessage::setMessage(google::protobuf::Message* message)
{
    if (message == m_message)
        return;
    releaseMessage();
    m_message = message;
    if (m_record.isValid())
        m_record = ZulRecord();
}

ZulRecord ZulMessage::record() const
{
    if (m_message)
        return zul::messageToRecord(*m_message);
    return m_record;
}

void ZulMessage::makePlain()
{
    if (!m_message)
        return;
    m_record = zul::messageToRecord(*m_message);
    releaseMessage();
}
