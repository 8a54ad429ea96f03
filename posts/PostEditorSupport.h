#pragma once
// What both post editors do alike: the user's own department, the people below it, the local
// files among dropped addresses, the people selector's records, bringing a window of theirs back
// to the front, and the texts of an editor body.

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "task/selectors/ES_Types.h"

class QWidget;
class UserStoreSource;

namespace PostEditorSupport {

// The signed-in user's main department from the organisation store of `stores`; false (and both
// empty) when there is none or it lacks an id or a name.
bool mainDepartment(UserStoreSource& stores, QString& id, QString& name);
// Every user below the department, its sub-departments included, each once, from the contacts
// hub; empty without a hub or such a department.
QStringList departmentUserIds(const QString& deptId);
// The local paths of the addresses that name existing regular files, in order.
QStringList localFiles(const QList<QUrl>& urls);
// The people selector's records of these persons, to show them as chosen.
QList<ES_EmployeeDataStr> personRecords(const QStringList& ids);
// The ids of the selector's records, in its order.
QStringList idsOf(const QList<ES_EmployeeDataStr>& records);
// Shows a window of ours again: restored when minimised, then raised and activated.
void bringToFront(QWidget* window);
// The text without tabs, every run of line breaks made one line feed (or removed when `keepBreaks`
// is false). One pass.
QString flattenText(const QString& text, bool keepBreaks);
// The first 200 characters and "..." for a text longer than 203 characters, else the text.
QString cutSummary(const QString& text);
// An icon of the built-in pictures through the pixmap cache: an icon made from a file name
// decodes the picture again for every window that shows it.
QIcon cachedIcon(const QString& path);

} // namespace PostEditorSupport
