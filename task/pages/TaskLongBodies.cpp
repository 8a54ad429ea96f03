#include "task/pages/TaskLongBodies.h"

#include <QEvent>
#include <QWebElement>
#include <QWebFrame>

#include "web/WebOrigin.h"

TaskLongBodies::TaskLongBodies(QWebFrame* mainFrame, QObject* owner)
    : ScriptPublishedObject(owner), m_frame(mainFrame) {
    if (mainFrame)
        connect(mainFrame, &QWebFrame::javaScriptWindowObjectCleared, this, &TaskLongBodies::publish);
}

TaskLongBodies::~TaskLongBodies() = default;

void TaskLongBodies::publish() {
    if (m_frame && WebOrigin::isTrusted(m_frame))
        m_frame->addToJavaScriptWindowObject(QStringLiteral("taskbodies"), this, QWebFrame::QtOwnership);
}

void TaskLongBodies::keep(const QString& id, const LongBody::Rest& rest) {
    if (rest.isEmpty())
        m_rests.remove(id);
    else
        m_rests.insert(id, rest);
}

qint64 TaskLongBodies::keptBytes() const {
    qint64 bytes = 0;
    for (const LongBody::Rest& rest : m_rests)
        bytes += rest.keptBytes();
    return bytes;
}

void TaskLongBodies::forget(const QString& prefix) {
    for (auto it = m_rests.begin(); it != m_rests.end();) {
        if (it.key().startsWith(prefix))
            it = m_rests.erase(it);
        else
            ++it;
    }
}

void TaskLongBodies::putDescription(QJsonObject& task, const QString& first, const LongBody::Rest& rest) {
    keep(QStringLiteral("desc"), rest);
    if (!rest.isEmpty())
        task.insert(QStringLiteral("detailMore"), true);
    task.insert(QStringLiteral("detail"), first);
}

void TaskLongBodies::putComment(QJsonObject& comment, const QString& first, const LongBody::Rest& rest) {
    keep(QStringLiteral("c:") + comment.value(QStringLiteral("id")).toString(), rest);
    if (!rest.isEmpty())
        comment.insert(QStringLiteral("more"), true);
    comment.insert(QStringLiteral("content"), first);
}

bool TaskLongBodies::showRest(const QString& id) {
    const auto rest = m_rests.constFind(id);
    if (!m_frame || !WebOrigin::isTrusted(m_frame) || rest == m_rests.cend())
        return false;
    // Compared here, not put into a selector: an id is text from the server.
    const QWebElementCollection holders = m_frame->findAllElements(QStringLiteral("[data-rest]"));
    for (QWebElement holder : holders) {
        if (holder.attribute(QStringLiteral("data-rest")) != id)
            continue;
        // Where the rest goes the first part has closed every tag: the rest opens its own.
        holder.appendInside(rest->shown());
        holder.removeAttribute(QStringLiteral("data-rest"));
        m_rests.erase(rest);
        return true;
    }
    return false;
}
