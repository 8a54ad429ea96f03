#pragma once
// The task area of the local demo service: about forty tasks of the demo people in every status
// and kind, with parents, tags, files and liked comments, one task of another company, and the
// task API the client calls (queries, lists, read marks, edit locks, versioned synchronisation in
// pages of at most 500, create, modify and the single-field changes). Kept in memory; every
// change gives the task the next version of the task stream.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVector>

#include "tests/support/localservice/DemoTaskForms.h"

class LocalDemoService;
struct DemoPerson;
struct HttpTestRequest;
struct HttpTestReply;

class DemoTaskApi : public QObject {
    Q_OBJECT
public:
    // Registers itself as an area of the service.
    explicit DemoTaskApi(LocalDemoService* service);

    bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);
    // The task is deleted as if by someone on the web: it leaves every list and reaches the
    // clients through the stream of deleted tasks. False for an unknown or deleted task.
    bool deleteTask(const QString& taskId);

    static QString otherCompanyId();

private:
    struct Task {
        QJsonObject obj; // as the server writes it, without the per-reader flags
        QString lockKey;
        QString lockHolder;
        bool deleted = false;
        int delVersion = 0;
        bool pendingCopy = false; // a modified copy waiting for approval: shown by id only
    };
    struct Comment {
        QString taskId;
        QJsonObject obj;
        int version = 0;
    };

    void build();
    void addTask(QJsonObject obj);
    void addComment(const QString& taskId, const QString& authorId, const QString& text, qint64 when,
                    const QStringList& likedBy);
    void touch(Task& t);
    int find(const QString& id) const;
    int findByShowId(const QString& showId) const;
    bool visibleTo(const Task& t, const QString& userId) const;
    bool hasRole(const QJsonObject& task, const char* role, const QString& userId) const;
    QJsonObject person(const QString& userId) const;
    DemoTaskForms::PersonOf knownPerson() const;
    DemoTaskForms::FileOf uploadedFile() const;
    QJsonObject view(const Task& t, const QString& userId) const;
    QJsonArray commentsOf(const QString& taskId, const QString& userId) const;
    QJsonObject commentView(const Comment& c, const QString& userId) const;

    QJsonObject route(const HttpTestRequest& req, const DemoPerson& me, bool& handled);
    QJsonObject syncTasks(const HttpTestRequest& req, const QString& me) const;
    QJsonObject syncDeleted(const HttpTestRequest& req, const QString& me) const;
    QJsonObject syncCheck(const HttpTestRequest& req, const QString& me) const;
    QJsonObject syncComments(const HttpTestRequest& req, const QString& me) const;
    QJsonObject detail(const HttpTestRequest& req, const QString& id, const QString& me) const;
    QJsonObject tree(const QString& id, const QString& me) const;
    QJsonObject commentPage(const HttpTestRequest& req, const QString& me) const;
    QJsonObject lastComments(const HttpTestRequest& req, const QString& me) const;
    QJsonObject history(const HttpTestRequest& req) const;
    QJsonObject takeLock(const QString& id, const DemoPerson& me);
    QJsonObject lockInfo(const QString& id) const;
    QJsonObject giveUpLock(const HttpTestRequest& req, const QString& id, const QString& me);
    QJsonObject userList(const HttpTestRequest& req) const;
    QJsonObject period(const HttpTestRequest& req) const;
    QJsonObject create(const HttpTestRequest& req, const DemoPerson& me);
    QJsonObject modify(const HttpTestRequest& req, const QString& id, const QString& me);
    QJsonObject postComment(const HttpTestRequest& req, const QString& me);
    void logChange(const QString& taskId, const QString& userId, const QString& content);
    QJsonObject changeField(const QString& kind, const HttpTestRequest& req, const QString& id,
                            const QString& me);

    LocalDemoService* m_service;
    bool m_built = false;
    QVector<Task> m_tasks;
    QVector<Comment> m_comments;
    QHash<QString, QJsonArray> m_logs; // by task id
    int m_taskVersion = 0;
    int m_commentVersion = 0;
    int m_delVersion = 0;
    int m_nextShowNumber = 1001;
    int m_serial = 0;
};
