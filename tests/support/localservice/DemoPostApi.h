#pragma once
// The posts area of the local demo service, with the smaller calls around it. Kept in memory:
//   posts: "v2/post.json" keeps a new post (kind, vote type and options, sign-up limit, who may
//   see it); "post/list.json" lists newest first what the reader may see (a limited post only
//   its people and its author) after three seeded ones: a notice by 张伟, the vote
//   "季度团建去哪里？" with counts, an activity limited to 20; "post/vote.json" counts one vote
//   per person.
//   culture wishes: "hope/list.json" (published ones first, then the seeded wish of 张伟, 总经理)
//   and "hope.json"; feedback: "advice.json" (kept and logged); reminder flags:
//   "reminder/list.json" (lina: hr and bbs); applications in use: "app/in_use_list.json" (two,
//   their icons served under "/appicons/"); projects: "project/detail/<id>.json" (P1 by 张伟 with
//   lina and 王芳, P2 by 张伟 with 刘洋) and their page "html/quorvaneQT/project/detail.html".

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class LocalDemoService;
struct DemoPerson;
struct HttpTestRequest;
struct HttpTestReply;

class DemoPostApi : public QObject {
    Q_OBJECT
public:
    // Registers itself as an area of the service.
    explicit DemoPostApi(LocalDemoService* service);

    bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);
    bool handlePublic(const HttpTestRequest& req, HttpTestReply& out) const;

    struct Option {
        QString detail;
        QSet<QString> voters;
    };
    struct Post {
        QString uuid;
        QString kind; // "DEF", "NOTICE", "VOTE", "ACTIVITY"
        QString name;
        QString summary;
        QString content;
        QString authorId;
        qint64 created = 0;
        int openType = 0;
        QStringList userIds;
        QString voteType; // "RADIO" or "CHECKBOX"
        QList<Option> options;
        bool limited = false;
        int limitNum = 0;
        QStringList resIds;
        bool sendPush = false;
    };
    const QList<Post>& posts() const { return m_posts; }
    const QStringList& advices() const { return m_advices; }
    static QByteArray projectPage();
    static QByteArray appIcon(const QString& appId);

private:
    HttpTestReply newPost(const HttpTestRequest& req, const DemoPerson& me);
    HttpTestReply listPosts(const DemoPerson& me) const;
    HttpTestReply vote(const HttpTestRequest& req, const DemoPerson& me);
    HttpTestReply hopeList() const;
    HttpTestReply newHope(const HttpTestRequest& req);
    HttpTestReply projectDetail(const QString& id) const;
    QJsonObject postJson(const Post& p, const DemoPerson& me) const;
    bool maySee(const Post& p, const QString& userId) const;

    LocalDemoService* m_service;
    QList<Post> m_posts;        // oldest first
    QList<QJsonObject> m_hopes; // newest first
    QStringList m_advices;
    int m_nextId = 1;
};
