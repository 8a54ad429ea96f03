#pragma once
// Stateless parsers of the task API's objects. Each parse returns false, leaving the record
// untouched, only for an object without keys; wrong types read as the conversion's default.
// They never log and never throw, and any thread may call them.

#include <QJsonObject>

#include "api/TaskRecords.h"

class JsonTaskUser {
public:
    JsonTaskUser() = default;
    // The "rel" object of a task or comment. Maps and the list are added to, never cleared.
    bool parseTaskUser(const QJsonObject& rel, TaskUserInfo& info) const;
};

class JsonComment {
public:
    JsonComment() = default;
    bool parseComment(const QJsonObject& obj, TaskCmmtInfo& info) const;
    bool parseLastComment(const QJsonObject& obj, TaskLastCmmtInfo& info) const;
};

class JsonTaskHistory {
public:
    JsonTaskHistory() = default;
    bool parseHistory(const QJsonObject& obj, TaskHistoryInfo& info) const;
};

class JsonTaskTag {
public:
    JsonTaskTag() = default;
    bool parseTag(const QJsonObject& obj, TaskTagInfo& info) const;
};

class JsonTask {
public:
    JsonTask() = default;
    // False, record untouched, for an empty object or one without its "uuid".
    bool parseTaskSimple(const QJsonObject& obj, TaskBaseInfo& info) const;
    bool parseTaskDetail(const QJsonObject& obj, TaskDetailInfo& info) const;
};
