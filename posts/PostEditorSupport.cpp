#include "posts/PostEditorSupport.h"

#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

#include "app/SessionValues.h"
#include "contacts/Im_UserListManager.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "ui/frame/ComWinWidget.h"

namespace PostEditorSupport {

bool mainDepartment(UserStoreSource& stores, QString& id, QString& name) {
    id.clear();
    name.clear();
    DBOrg* store = stores.orgDb();
    QList<DeptInfo> depts;
    if (!store || !store->getMainDeptOfUser(getUserId(), depts) || depts.isEmpty())
        return false;
    if (depts.first().id.isEmpty() || depts.first().name.isEmpty())
        return false;
    id = depts.first().id;
    name = depts.first().name;
    return true;
}

QStringList departmentUserIds(const QString& deptId) {
    QStringList ids;
    if (const Im_UserListManager* hub = Im_UserListManager::instance())
        hub->collectDeptUserIds(deptId, ids);
    return ids;
}

QStringList localFiles(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.exists() && info.isFile())
            paths << info.filePath();
    }
    return paths;
}

QList<ES_EmployeeDataStr> personRecords(const QStringList& ids) {
    QList<ES_EmployeeDataStr> records;
    for (const QString& id : ids) {
        ES_EmployeeDataStr e;
        e.id = id;
        e.empType = ES_TypePerson;
        records << e;
    }
    return records;
}

QStringList idsOf(const QList<ES_EmployeeDataStr>& records) {
    QStringList ids;
    for (const ES_EmployeeDataStr& e : records)
        ids << e.id;
    return ids;
}

void bringToFront(QWidget* window) {
    if (!window)
        return;
    if (window->isMinimized()) {
        if (auto* frame = qobject_cast<ComWinWidget*>(window))
            frame->showNormal();
        else
            window->showNormal();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QString flattenText(const QString& text, bool keepBreaks) {
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029)) {
            if (keepBreaks && !inBreak)
                out += QLatin1Char('\n');
            inBreak = true;
            continue;
        }
        inBreak = false;
        out += c;
    }
    return out;
}

QString cutSummary(const QString& text) {
    return text.size() > 203 ? text.left(200) + QStringLiteral("...") : text;
}

QIcon cachedIcon(const QString& path) { return QIcon(QPixmap(path)); }

} // namespace PostEditorSupport
