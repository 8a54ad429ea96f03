/*
 * Forwards an address to a child opener and relays the opener's finish as its own end signal; the
 * opener is destroyed with this object.
 */
#include "task/pages/TaskAttachmentOperation.h"

#include "web/SourceImageOpener.h"

TaskAttachmentOperation::TaskAttachmentOperation(QObject* parent)
    : QObject(parent), m_opener(new SourceImageOpener(this)) {
    connect(m_opener, &SourceImageOpener::sigFinished, this, &TaskAttachmentOperation::sigTaskAttOperEnd);
}

TaskAttachmentOperation::~TaskAttachmentOperation() = default;

void TaskAttachmentOperation::openResource(const QString& url) { m_opener->openResource(url); }
