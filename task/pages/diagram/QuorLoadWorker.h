#pragma once
// The loader of the task diagram page: reads the user's subordinates from the organisation store
// and the tasks of a date range from the task store, arranges them into one tree under a head
// node for the user, and writes that tree as "taskTree.json" into the user's temporary folder.
// A QObject run on a thread of its own (start()); it reports workDone(generation) once, queued
// to the page. Every load has a generation: it writes a temporary file and renames it over the
// diagram file only while it is the newest load, so an abandoned loader never overwrites the
// file of the load that replaced it. waitForAll() lets the program wait for loaders at quit.

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "task/store/TaskStoreRecords.h"

class QThread;
class UserStoreSource;

class QuorLoadWorker : public QObject {
    Q_OBJECT
public:
    // Reads the org and task stores of `stores`, which outlive it.
    QuorLoadWorker(const QDateTime& startTime, const QDateTime& endTime, int sortType,
                   UserStoreSource& stores, QObject* parent = nullptr);
    ~QuorLoadWorker() override;

    // Moves the worker onto a new thread and runs the load there. The thread and the worker
    // delete themselves once the load has ended.
    void start();
    quint64 generation() const { return m_generation; }
    // Parents (by task uuid) that override the task store's: moves the server has accepted that
    // the store may not hold yet. Before start().
    void setParentOverrides(const QHash<QString, QString>& parents) { m_parentOverrides = parents; }

    static int taskStatusFromString(const QString& status);
    // Status codes, movability and nesting of the store's records, in the store's order.
    static QList<TaskTreeNode> arrange(QList<TaskTreeNode> records, const QString& me,
                                       const QStringList& subordinates);
    static TaskTreeNode headNode(const QString& userName, const QList<TaskTreeNode>& top);
    static void nodeToJson(const TaskTreeNode& node, QJsonObject& object);
    static QByteArray fileText(const TaskTreeNode& head);
    // The same text through QJsonDocument, for comparison.
    static QByteArray documentText(const TaskTreeNode& head);
    static QString diagramPath();
    // Writes through a temporary file renamed over `path`, unless a newer load has begun.
    static bool writeFile(const QString& path, const QByteArray& text, quint64 generation);
    static quint64 latestGeneration();
    // Waits for every loader thread still running (at most `ms` each).
    static void waitForAll(int ms = 5000);

signals:
    void workDone(quint64 generation);

public slots:
    void run();

private:
    UserStoreSource& m_stores;
    QDateTime m_startTime;
    QDateTime m_endTime;
    int m_sortType = 0;
    quint64 m_generation = 0;
    QHash<QString, QString> m_parentOverrides;
};
