#pragma once
// The rests of the long bodies a task detail page shows in parts: its description and its
// comments go to the page as their first part, with line breaks in their long runs (LongBody,
// cut by TaskBodyCuts), and their rests stay here, packed, until the reader asks for one. Published to the
// page as "taskbodies" on a trusted document of the main frame only; its one slot writes a rest it holds into
// the element of the page that names it, and nowhere else. Script may call deleteLater() on it; the deferred
// delete is swallowed.

#include "web/ScriptPublishedObject.h"
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include "app/LongBody.h"

class QWebFrame;

class TaskLongBodies : public ScriptPublishedObject {
    Q_OBJECT
public:
    // Text shown of a description and of each comment before the control (code units).
    static constexpr int kDescriptionChars = 8000;
    static constexpr int kCommentChars = 2000;

    TaskLongBodies(QWebFrame* mainFrame, QObject* owner);
    ~TaskLongBodies() override;

    // Keeps the rest of the body shown under `id`; an empty one forgets what was kept there.
    void keep(const QString& id, const LongBody::Rest& rest);
    // Forgets the rests whose id starts so (all with an empty prefix).
    void forget(const QString& prefix);
    int count() const { return m_rests.size(); }
    // Bytes the kept rests take.
    qint64 keptBytes() const;
    // A cut body into its object of the page, its rest kept here: a description into the task
    // object ("detail", and "detailMore" where a rest is kept), a comment into its object of the
    // comment list ("content" and "more"). The page adds the control that shows the rest.
    void putDescription(QJsonObject& task, const QString& first, const LongBody::Rest& rest);
    void putComment(QJsonObject& comment, const QString& first, const LongBody::Rest& rest);

public slots:
    // Adds the rest kept under `id`, with its line breaks, at the end of the page's element whose
    // "data-rest" is `id`. False when no such element or rest is there.
    bool showRest(const QString& id);

private:
    void publish();

    QPointer<QWebFrame> m_frame;
    QHash<QString, LongBody::Rest> m_rests;
};
