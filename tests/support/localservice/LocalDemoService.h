#pragma once
// The local demo service: the HTTP test server and the messaging test server started together
// on 127.0.0.1 (ports chosen by the system), with a demo company, departments and people, and
// the endpoints the login and account actions call. It writes an installation-settings file
// that points the client at both ports.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DemoScriptedPeer;
class HttpTestServer;
class ZulTestServer;
struct HttpTestRequest;
struct HttpTestReply;

struct DemoPerson {
    QString uuid;
    int id = 0;
    QString loginName;
    QString password;
    QString nickName;
    QString email;
    QString mobile;
    int sex = 2;
    QString deptId;
    QString managerId;
    QString jobName;
    QString color;        // of the generated head image
    QString secondDeptId; // a second, not main, department
};

struct DemoDepartment {
    QString uuid;
    QString name;
    QString parentId; // empty for a department directly under the company
};

class LocalDemoService;

// One area of the demo API (organisation, chats, tasks, ...). It sees every request made with a
// valid token; `me` is the signed-in person. Returns true when it answered the request in `out`.
using DemoEndpoint =
    std::function<bool(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out)>;

class LocalDemoService : public QObject {
    Q_OBJECT
public:
    explicit LocalDemoService(QObject* parent = nullptr);
    ~LocalDemoService() override;

    // Starts both servers and writes the settings file into `folder`; false on failure.
    bool start(const QString& folder);
    QString settingsPath() const { return m_settingsPath; }
    quint16 httpPort() const;
    quint16 msgPort() const;

    HttpTestServer* http() const { return m_http; }
    ZulTestServer* msg() const { return m_msg; }
    // zhangwei as a scripted peer; inactive until switched on.
    DemoScriptedPeer* scriptedPeer() const { return m_peer; }
    const QList<DemoPerson>& people() const { return m_people; }
    const QList<DemoDepartment>& departments() const { return m_depts; }
    static QString companyName();
    static QString companyId();

    // Areas are asked in the order they were added; the first that answers wins.
    void addEndpoints(DemoEndpoint endpoint);
    // Areas answered before sign-in (pages and calls of registration and password retrieval);
    // `me` is an empty person.
    void addPublicEndpoints(DemoEndpoint endpoint);
    // A new login name or password of a person (the account dialogs); both sign in at once.
    void updateAccount(const QString& uuid, const QString& loginName, const QString& password);
    // The address of a person's present head image: the generated one until they choose another.
    QString headUrl(const QString& uuid) const;
    // A head image the person made current: the organisation shows it and every colleague
    // online hears of the change, as of any change of a person.
    void setHeadUrl(const QString& uuid, const QString& url);
    // A person added while running (a registration); the account can sign in at once.
    void addPerson(const DemoPerson& person);
    // Replaces the demo people and departments; before start().
    void setDirectory(const QList<DemoPerson>& people, const QList<DemoDepartment>& departments);

    const DemoPerson* findByAccount(const QString& account) const;
    const DemoPerson* findById(const QString& uuid) const;
    QString tokenFor(const DemoPerson& p) const;
    // Everyone in a department or below it, main or second department.
    QStringList departmentMembers(const QString& deptId) const;
    // The member check a department chat message must carry for these members.
    static QString departmentMemberCheck(const QString& deptId, const QStringList& members);
    const DemoPerson* personOfToken(const QString& token) const;

signals:
    // The servers listen and the settings are written.
    void started();
    void headChanged(const QString& uuid);

private:
    void onRequest(int index);
    bool answerPublic(const HttpTestRequest& req, HttpTestReply& reply) const;
    QByteArray loginReply(const HttpTestRequest& req) const;
    QByteArray headImage(const DemoPerson& p) const;

    HttpTestServer* m_http = nullptr;
    ZulTestServer* m_msg = nullptr;
    DemoScriptedPeer* m_peer = nullptr;
    QList<DemoPerson> m_people;
    QList<DemoDepartment> m_depts;
    QString m_settingsPath;
    QString m_tokenSalt;
    QHash<QString, QString> m_headUrls; // chosen ones only
    quint32 m_userPushId = 0;
    // Token to index in m_people, made on first use: a linear search hashes every person's
    // token on each request.
    mutable QHash<QString, int> m_tokenIndex;
    std::vector<DemoEndpoint> m_endpoints;
    std::vector<DemoEndpoint> m_publicEndpoints;
};
