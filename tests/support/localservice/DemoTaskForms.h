#pragma once
// How the demo service reads what the task create and modify forms carry: the people by role,
// each principal's own line of a task with several principals, the repeat rule and the files.
// Plain functions over the request, so the task area stays a router.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>

struct HttpTestRequest;

class DemoTaskForms {
public:
    // The person object of a user id, or an empty object for one the service does not know.
    using PersonOf = std::function<QJsonObject(const QString& userId)>;
    // The attachment object ("uuid", "name", "size", "url" ...) of an uploaded file, or empty.
    using FileOf = std::function<QJsonObject(const QString& fileId)>;

    struct SubTask {
        QString managerId;
        QString name;
        QString detail;
        QJsonValue planStart; // undefined when the form gave none
        QJsonValue planEnd;
    };

    // The users of one "user_type" in form order, each once; unknown ids are dropped.
    static QJsonArray people(const HttpTestRequest& req, const QString& type, const PersonOf& person);
    // The principals' lines: a "sub_name" and the fields after it belong to the MANAGER just
    // before it.
    static QList<SubTask> subTasks(const HttpTestRequest& req);
    // The uploaded files the form names by "res_id"; unknown ids are dropped.
    static QJsonArray attachments(const HttpTestRequest& req, const FileOf& file);
    // Sets "cron_expression" and "lifecycle" from the form, or removes them when it has no rule.
    static void applyRule(const HttpTestRequest& req, QJsonObject& task);
    // `people` without the users of `others`.
    static QJsonArray without(const QJsonArray& people, const QJsonArray& others);

    // A task's "rel" after a create or modify form: the principals the form names (else those of
    // `old`, else its creator), the copy-to people apart from the principals, the followers and
    // the attached files; `old` gives the creator.
    static QJsonObject relOf(const HttpTestRequest& req, const QJsonObject& old, const PersonOf& person,
                             const FileOf& file);
    // The sub-tasks of a new task with several principals, without ids: one per principal's
    // line, kind 4 under `parent`, that principal in charge and the parent's creator.
    static QList<QJsonObject> subTaskObjects(const HttpTestRequest& req, const QJsonObject& parent,
                                             const PersonOf& person);
};
