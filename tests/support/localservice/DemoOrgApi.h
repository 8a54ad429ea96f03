#pragma once
// The organisation area of the local demo service: the versioned organisation synchronisation,
// the company list, the department member actions and the self-built groups of each user (kept
// in memory). Every record carries a version of its own, rising within its list; a change gives
// the record the next version of its list.
//
// It can also generate a large deterministic organisation for the running client and the
// benchmark (see generate()).

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

class LocalDemoService;
struct DemoPerson;
struct DemoDepartment;
struct HttpTestRequest;
struct HttpTestReply;

class DemoOrgApi : public QObject {
    Q_OBJECT
public:
    // Registers itself as an area of the service.
    explicit DemoOrgApi(LocalDemoService* service);

    // `people` persons in `departments` departments of 3 to 4 levels, Chinese names, one person in
    // ten in a second department, a head per department managing its members and reporting to
    // the head of the parent department. The same numbers give the same organisation.
    static void generate(int people, int departments, QList<DemoPerson>& persons,
                         QList<DemoDepartment>& depts);

    bool handle(const HttpTestRequest& req, const DemoPerson& me, HttpTestReply& out);

private:
    struct Record {
        int version = 0;
        QString key;
        QJsonObject obj;
    };
    struct List {
        QVector<Record> records; // ascending versions
        int lastVersion = 0;
        void add(const QString& key, QJsonObject obj);
        // Gives the record the next version (moves it to the end).
        void touch(int index, const QJsonObject& obj);
        int find(const QString& key) const;
    };
    struct MyGroup {
        QString id;
        QString name;
        QStringList members;
        qint64 created = 0;
        qint64 updated = 0;
        int version = 0;
        bool deleted = false;
    };

    void build();
    QJsonObject syncPage(const HttpTestRequest& req) const;
    QJsonObject changeMembers(const HttpTestRequest& req, bool add);
    bool handleMyGroups(const HttpTestRequest& req, const DemoPerson& me, QJsonObject& out);
    QJsonObject groupJson(const MyGroup& g, const DemoPerson& me) const;

    LocalDemoService* m_service;
    bool m_built = false;
    int m_builtPeople = 0; // people of the service already in the lists
    List m_depts;
    List m_users;
    List m_mems;
    List m_rels;
    QHash<QString, QList<MyGroup>> m_myGroups; // by user id
    int m_myGroupVersion = 0;
    int m_myGroupSerial = 0;
};
