#include "zul/ZulMessage.h"

#include <google/protobuf/message.h>

#include "zul/ZulCodec.h"

ZulMessage::~ZulMessage() { delete m_message; }

void ZulMessage::setMessage(google::protobuf::Message* message)
{
    if (message == m_message)
        return;
    delete m_message;
    m_message = message;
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
    delete m_message;
    m_message = nullptr;
}
