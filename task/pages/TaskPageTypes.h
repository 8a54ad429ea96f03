#pragma once
// Small value types shared by the task pages: page kinds, load kinds, refresh parts, the two
// windows of the comment hand-over, and the names the lists go by on the pages and the wire.

#include <QMetaType>
#include <QString>

#include "app/CommonTypes.h"

// The local page a task web view shows.
enum TaskPageType : int {
    TaskPageNone = 0,
    TaskPageList = 1,   // list.html
    TaskPageDetail = 2, // tasks.html
    TaskPageSearch = 3, // search.html
};

// The kind of one list load, handed back with its result.
enum EListDataType : int {
    DataInit = 0,
    DataRefresh = 1,
    DataScroll = 2,
    DataReload = 3,
};

// The part of a detail page that refreshPart() reloads.
enum DetailRefreshKind : int {
    RefreshAll = 0,
    RefreshInfo = 1,
    RefreshComments = 2,
    RefreshChildren = 3,
    RefreshTree = 4,
    RefreshHistory = 5,
};

// Which window announced a stored unsubmitted comment.
enum UnCommitOperFrom : int {
    FromDetailSubPage = 0,
    FromTaskWorkForm = 1,
};
Q_DECLARE_METATYPE(UnCommitOperFrom)

namespace TaskListNames {
// The five kinds in the order the page walks them.
constexpr int kWalkOrder[5] = {TASK_LIST_CHARGE_BY_ME, TASK_LIST_FOLLOW_BY_ME, TASK_LIST_COPY_TO_ME,
                               TASK_LIST_FINISH, TASK_LIST_SUBMIT_BY_ME};
// "responsible", "submit", "notice", "finish", "attention"; empty for any other kind.
QString tabName(int kind);
// The tab name back to its kind; -1 for any other text.
int kindOfTab(const QString& tab);
// "charge_by_me", "submit_by_me", "copy_to_me", "finish", "follow_by_me"; -1 for other text.
int kindOfWireName(const QString& wire);
// The sort key of the list pages to its order; -1 for any other text (case counts).
int sortTypeOfKey(const QString& key);
} // namespace TaskListNames
