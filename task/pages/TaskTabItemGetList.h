#pragma once
// One page of one task list for one user: the signed-in user's own lists from the local task
// store on a pool thread, another user's from the server. Also the JSON the list pages take.
//
// The pool job never touches the object: it hands its rows to the main thread by a queued call
// that first checks the object still exists, so the owner may delete the loader at any time and
// a late result is simply dropped.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

#include "api/TaskRecords.h"

class ActTaskSearch;
class UserStoreSource;
struct ActTaskSearchRsp;

class TaskTabItemGetList : public QObject {
    Q_OBJECT
public:
    // The user's own lists come from the task store of `stores`, which outlive it.
    explicit TaskTabItemGetList(UserStoreSource& stores, QObject* parent = nullptr);
    ~TaskTabItemGetList() override;

    // One request per object; returns at once.
    void startAsync(const QString& userId, int kind, int sortType, int start, int count, int loadType);

    static QJsonObject makeTaskItemJson(const ActTaskListItem& item);
    static QString makeTaskListJson(int kind, const QString& type, const QString& objUserId,
                                    const QList<ActTaskListItem>& list, int total);
    static QString friendlyDate(const QDateTime& time);
    // Whole days from now to the planned end, as midnights passed; 0 without a planned end.
    static int remainDays(const QDateTime& planEnd);

    // The clock of the date texts; tests set a fixed one (an empty function restores it).
    static void setClockForTests(std::function<QDateTime()> clock);
    static QDateTime now();

signals:
    void sigSubordinateTaskListEnd(QString userId, int type, int loadType, QList<ActTaskListItem> taskList,
                                   int total);

private:
    UserStoreSource& m_stores;
    static void searchDone(ActTaskSearchRsp* rsp, void* self);

    QString m_userId;
    int m_kind = 0;
    int m_loadType = 0;
    ActTaskSearch* m_search = nullptr;
};
