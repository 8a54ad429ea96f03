/*
 * Turns a task status and progress into an identifier string, which in turn names the status icon.
 * The setters ignore out-of-range values and otherwise rebuild the identifier from both fields. An
 * object built from an identifier only keeps that text: it is not parsed back into a status, and
 * the first accepted setter call replaces it.
 */
#include "diagram/TaskStatusInfo.h"

TaskStatusInfo::TaskStatusInfo(TaskStatus status, int progress) : m_status(status), m_progress(progress) {
    updateIdentifier();
}

TaskStatusInfo::TaskStatusInfo(const QString& identifier) : m_identifier(identifier) {}

QString TaskStatusInfo::identifier() const { return m_identifier; }
TaskStatus TaskStatusInfo::status() const { return m_status; }
int TaskStatusInfo::progress() const { return m_progress; }
bool TaskStatusInfo::isStatusVaild() const { return static_cast<unsigned>(m_status) <= 7; }

void TaskStatusInfo::setStatus(TaskStatus status) {
    if (static_cast<unsigned>(status) > 7)
        return;
    m_status = status;
    updateIdentifier();
}

void TaskStatusInfo::setProgress(int progress) {
    // The cast also rejects negatives: -1 wraps far above 100, while 0 and 100 pass.
    if (static_cast<unsigned>(progress) > 100)
        return;
    m_progress = progress;
    updateIdentifier();
}

void TaskStatusInfo::updateIdentifier() {
    m_identifier = identifierByStatusAndProgress(m_status, m_progress);
}

QString TaskStatusInfo::identifierByStatusAndProgress(TaskStatus status, int progress) {
    switch (static_cast<unsigned>(status)) {
    case TaskStatusCancel:
        return QStringLiteral("cancel");
    case TaskStatusFinish:
        return QStringLiteral("finish");
    case TaskStatusFinishDelay:
        return QStringLiteral("finish_delay");
    case TaskStatusPostpone:
        return QStringLiteral("postpone");
    case TaskStatusRunning:
        if (progress <= 0)
            return QStringLiteral("running_progress_0");
        // Above 90 a running task shares the identifier, and so the icon, of one waiting for
        // agreement.
        if (progress > 90)
            return QStringLiteral("waitting_agree");
        // 1..10 -> 10, 11..20 -> 20, ...
        return QStringLiteral("running_progress_%1").arg((progress + 9) / 10 * 10);
    case TaskStatusWaiting:
        return QStringLiteral("waitting");
    case TaskStatusWaitingAgree:
        return QStringLiteral("waitting_agree");
    default:
        return QStringLiteral("unknown");
    }
}

QString TaskStatusInfo::iconPath() const {
    // This one has no icon; other identifiers become the file name as they stand, such as
    // finish.svg.
    if (m_identifier == QLatin1String("unknown"))
        return QString();
    return QStringLiteral(":/quorvaneDiagram/status/") + m_identifier + QStringLiteral(".svg");
}
