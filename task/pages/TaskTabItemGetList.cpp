/*
 * Loads one stretch of a user's task list and turns list items into the JSON the pages take. The
 * signed-in user's own list is read from the local task store on a pool thread, anyone else's is
 * requested through ActTaskSearch, and both ways end in sigSubordinateTaskListEnd with the kind
 * and load type given at the start. A refused or failed search is reported as an empty list with
 * total 0. The name tables at the top translate between list kinds, tab names, wire names and sort
 * keys.
 */
#include "task/pages/TaskTabItemGetList.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "storage/UserStoreSource.h"
#include "task/actions/ActTaskSearch.h"
#include "task/pages/TaskDetailJson.h"
#include "task/pages/TaskPageTypes.h"
#include "task/store/DBTask.h"

namespace {
// Empty unless a test has set it, in which case now() and the dates built on it follow the test's
// clock.
std::function<QDateTime()>& clockSlot() {
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QString TaskListNames::tabName(int kind) {
    switch (kind) {
    case TASK_LIST_CHARGE_BY_ME:
        return QStringLiteral("responsible");
    case TASK_LIST_SUBMIT_BY_ME:
        return QStringLiteral("submit");
    case TASK_LIST_COPY_TO_ME:
        return QStringLiteral("notice");
    case TASK_LIST_FINISH:
        return QStringLiteral("finish");
    case TASK_LIST_FOLLOW_BY_ME:
        return QStringLiteral("attention");
    default:
        return QString();
    }
}

int TaskListNames::kindOfTab(const QString& tab) {
    for (int kind = 0; kind < 5; ++kind)
        if (tabName(kind) == tab)
            return kind;
    return -1;
}

int TaskListNames::kindOfWireName(const QString& wire) {
    // The position is the kind, so "copy_to_me" gives 2; the order must stay in step with the
    // TASK_LIST constants.
    static const char* const names[5] = {"charge_by_me", "submit_by_me", "copy_to_me", "finish",
                                         "follow_by_me"};
    for (int kind = 0; kind < 5; ++kind)
        if (wire == QLatin1String(names[kind]))
            return kind;
    return -1;
}

int TaskListNames::sortTypeOfKey(const QString& key) {
    // The position is the sort type handed to the store and the search, with Inc on even and Desc
    // on odd places: "PriorityDesc" gives 3. Inserting a key in the middle would renumber all that
    // follow.
    static const char* const keys[16] = {"UpdateTimeInc", "UpdateTimeDesc", "PriorityInc", "PriorityDesc",
                                         "ScheduleInc",   "ScheduleDesc",   "PlandateInc", "PlandateDesc",
                                         "CreaterInc",    "CreaterDesc",    "ManagerInc",  "ManagerDesc",
                                         "StartDateInc",  "StartDateDesc",  "ShowIdInc",   "ShowIdDesc"};
    for (int i = 0; i < 16; ++i)
        if (key == QLatin1String(keys[i]))
            return i;
    return -1;
}

TaskTabItemGetList::TaskTabItemGetList(UserStoreSource& stores, QObject* parent)
    : QObject(parent), m_stores(stores) {
    // A queued connection can carry the list only if its type is registered.
    qRegisterMetaType<QList<ActTaskListItem>>("QList<ActTaskListItem>");
}

TaskTabItemGetList::~TaskTabItemGetList() {
    // The request holds this object's bare pointer for searchDone, so it is cancelled before the
    // object goes. deleteLater allows for the loader being deleted from within that very callback.
    if (m_search) {
        m_search->cancel();
        m_search->deleteLater();
    }
}

void TaskTabItemGetList::setClockForTests(std::function<QDateTime()> clock) {
    clockSlot() = std::move(clock);
}

QDateTime TaskTabItemGetList::now() { return clockSlot() ? clockSlot()() : QDateTime::currentDateTime(); }

void TaskTabItemGetList::startAsync(const QString& userId, int kind, int sortType, int start, int count,
                                    int loadType) {
    // searchDone reads these three when the answer arrives, so a loader must not be started again
    // while a search is under way.
    m_userId = userId;
    m_kind = kind;
    m_loadType = loadType;
    if (userId == getUserId()) {
        // The loader may be deleted while the pool works, so the job captures a guarded pointer
        // and takes the stores separately; the stores must outlive the job.
        QPointer<TaskTabItemGetList> self(this);
        UserStoreSource* stores = &m_stores;
        runInThreadPool([self, stores, userId, kind, sortType, start, count, loadType] {
            TaskListPage page;
            // A request out of range, such as count 0 or kind 5, skips the store but still
            // reports, with the page as it was constructed.
            if (kind >= 0 && kind <= 4 && count >= 1 && start >= 0)
                if (DBTask* store = stores->taskDb())
                    store->getTaskMainList(kind, count, start, sortType, &page);
            // Posted to the application object, which does not go away with the loader. The guard
            // is tested there and not on the pool thread, where the loader could be deleted
            // between test and use.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, userId, kind, loadType, page] {
                    if (self)
                        emit self->sigSubordinateTaskListEnd(userId, kind, loadType, page.list, page.total);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    m_search = new ActTaskSearch();
    if (!m_search->startAsync(userId, kind, sortType, start, count, &TaskTabItemGetList::searchDone, this)) {
        // A refused request would never report: the owner gets the empty list at once, queued,
        // so that it can release the loader as after any result.
        QPointer<TaskTabItemGetList> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, userId, kind, loadType] {
                if (self)
                    emit self->sigSubordinateTaskListEnd(userId, kind, loadType, {}, 0);
            },
            Qt::QueuedConnection);
    }
}

// self is the pointer startAsync passed along. The receiver cannot tell a failed search from a
// user without tasks, as both bring an empty list.
void TaskTabItemGetList::searchDone(ActTaskSearchRsp* rsp, void* self) {
    auto* me = static_cast<TaskTabItemGetList*>(self);
    if (!me || !rsp)
        return;
    if (rsp->isSucced)
        emit me->sigSubordinateTaskListEnd(me->m_userId, me->m_kind, me->m_loadType, rsp->taskList,
                                           rsp->count);
    else
        emit me->sigSubordinateTaskListEnd(me->m_userId, me->m_kind, me->m_loadType, {}, 0);
}

// Counts calendar days in local time, not spans of 24 hours: at 23:50 a plan ending at 00:30 the
// next day has 1 day left. Overdue tasks give negative numbers, and a missing plan end gives 0,
// the same as one due today.
int TaskTabItemGetList::remainDays(const QDateTime& planEnd) {
    if (!planEnd.isValid())
        return 0;
    return int(now().date().daysTo(planEnd.toLocalTime().date()));
}

// The nearer the time, the shorter the text. With today Wednesday 15 May, a time today gives
// "09:30", Monday the 13th "Mon 09:30", 3 May "05-03", and a date in another year is written in
// full.
QString TaskTabItemGetList::friendlyDate(const QDateTime& time) {
    if (!time.isValid())
        return QString();
    const QDateTime t = time.toLocalTime();
    const QDate d = t.date();
    const QDate today = now().date();
    if (d.year() != today.year())
        return t.toString(QStringLiteral("yyyy-MM-dd"));
    // Tested before the week, so on Wednesday 1 May the day before shows as "04-30" although it
    // lies in the same week.
    if (d.month() != today.month())
        return t.toString(QStringLiteral("MM-dd"));
    // Year and month are equal by now, so equal week numbers mean the same week, Monday to Sunday;
    // an equal weekday below then means today.
    if (d.weekNumber() != today.weekNumber())
        return t.toString(QStringLiteral("MM-dd"));
    if (d.dayOfWeek() == today.dayOfWeek())
        return t.toString(QStringLiteral("HH:mm"));
    // QLocale() gives the weekday name in the application's default locale.
    return QLocale().toString(t, QStringLiteral("ddd HH:mm"));
}

QJsonObject TaskTabItemGetList::makeTaskItemJson(const ActTaskListItem& item) {
    QJsonObject o;
    o.insert(QStringLiteral("statusNew"), item.newStatus);
    o.insert(QStringLiteral("commentNew"), item.newStatus);
    o.insert(QStringLiteral("id"), item.uuid);
    o.insert(QStringLiteral("pid"), item.parentUuid);
    o.insert(QStringLiteral("name"), item.name);
    o.insert(QStringLiteral("priority"), item.priority);
    o.insert(QStringLiteral("status"), item.status);
    o.insert(QStringLiteral("createDate"), taskDateTimeText(item.createDate));
    o.insert(QStringLiteral("startDate"), taskDateTimeText(item.realStartDate));
    o.insert(QStringLiteral("endDate"), taskDateTimeText(item.realEndDate));
    o.insert(QStringLiteral("updateDate"), taskDateTimeText(item.lastUpDate));
    o.insert(QStringLiteral("lastOptDate"), taskDateTimeText(item.lastOptDate));
    o.insert(QStringLiteral("planStartDate"), taskDateTimeText(item.planStartDate));
    o.insert(QStringLiteral("planEndDate"), taskDateTimeText(item.planEndDate));
    o.insert(QStringLiteral("lockStatus"), item.lockStatus);
    o.insert(QStringLiteral("progress_percent"), item.progressPercent);
    o.insert(QStringLiteral("isFollower"), item.isFollower);
    o.insert(QStringLiteral("project_id"), item.projectId);
    o.insert(QStringLiteral("kpi_id"), item.kpiId);
    o.insert(QStringLiteral("crm_id"), item.crmId);
    // Sent as the number 1 or 0, not as a JSON boolean.
    o.insert(QStringLiteral("liked"), item.liked ? 1 : 0);
    o.insert(QStringLiteral("liked_num"), item.likedNum);
    o.insert(QStringLiteral("my_comment_liked_num"), item.myCommentLikedNum);
    o.insert(QStringLiteral("lastOperSummary"), item.summary);
    o.insert(QStringLiteral("version"), item.version);
    o.insert(QStringLiteral("groupType"), item.groupType);
    o.insert(QStringLiteral("mgr"),
             QJsonObject{{QStringLiteral("id"), item.managerId}, {QStringLiteral("name"), item.managerName}});
    o.insert(QStringLiteral("ctor"),
             QJsonObject{{QStringLiteral("id"), item.creatorId}, {QStringLiteral("name"), item.creatorName}});
    // Holds mostly values worked out for display. Its updateDate is the short friendly text, while
    // the one at the top level is the full time, so the two must not be swapped.
    o.insert(QStringLiteral("addtion"),
             QJsonObject{{QStringLiteral("showId"), item.showId},
                         {QStringLiteral("remainDate"), remainDays(item.planEndDate)},
                         {QStringLiteral("updateDate"), friendlyDate(item.lastUpDate)},
                         {QStringLiteral("fileNum"), item.fileNum}});
    return o;
}

// total is passed through and may exceed the tasks included, for instance 20 rows of 57. userID is
// the signed-in user and objUserId the one whose list it is; an unknown kind leaves cur_tab empty.
QString TaskTabItemGetList::makeTaskListJson(int kind, const QString& type, const QString& objUserId,
                                             const QList<ActTaskListItem>& list, int total) {
    QJsonArray tasks;
    for (const ActTaskListItem& item : list)
        tasks.append(makeTaskItemJson(item));
    const QJsonObject o{{QStringLiteral("userID"), getUserId()},
                        {QStringLiteral("objUserId"), objUserId},
                        {QStringLiteral("cur_tab"), TaskListNames::tabName(kind)},
                        {QStringLiteral("type"), type},
                        {QStringLiteral("total"), total},
                        {QStringLiteral("lastOperate"), QJsonObject()},
                        {QStringLiteral("tasks"), tasks}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
