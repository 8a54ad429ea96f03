#pragma once
// The objects the detail page's functions take: the task tree, the child list, the change
// history and the comment list. Pure functions of their input apart from the contacts lookup.
// Others' comment HTML is cut to the editor allow-list on its way to the page.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "api/TaskRecords.h"

// A head image as the page loads it: "qrc" + a built-in path, else the local file's URL.
QString headImageUrl(const QString& path);
// A date-time as the pages show it, "yyyy-MM-dd HH:mm:ss"; "" when it is not set.
QString taskDateTimeText(const QDateTime& time);
// Attachments as the pages list them: id, name, fileSize, ext, path (the address), md5.
QJsonArray taskFilesToJson(const QList<TaskAttachInfo>& files);

QJsonObject taskTreeToJson(const QList<TaskBaseInfo>& tasks);
// "type": the tag of the child query ("load", "refresh").
QJsonObject childTaskListToJson(const QList<ActTaskListItem>& tasks, const QString& type);
QJsonObject taskHistoryToJson(const QList<TaskHistoryInfo>& logs);
// "type": "change" for the first page of a detail load, "scroll" for further pages.
QJsonObject commentListToJson(int total, int start, const QList<TaskCmmtInfo>& comments, const QString& type);
