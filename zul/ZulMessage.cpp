#include "zul/ZulMessage.h"

#include "zul/ZulCodec.h"

void ZulMessage::PlainDeleter::operator()(ZulRecord* record) const { delete record; }

void ZulMessage::setMessage(google::protobuf::Message* message) {
    if (message && message == m_message)
        return;
    releaseMessage();
    m_message = message;
    m_plain.reset();
}

ZulRecord ZulMessage::record() const {
    if (m_message)
        return zul::messageToRecord(*m_message);
    return m_plain ? *m_plain : ZulRecord();
}

void ZulMessage::makePlain() {
    if (!m_message)
        return;
    m_plain.reset(new ZulRecord(zul::messageToRecord(*m_message)));
    releaseMessage();
}
