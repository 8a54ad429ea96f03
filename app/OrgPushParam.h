#pragma once
// One pushed organisation change, carried by the hub's sigPushOrgTOperate to the contacts hub.
// The six texts keep their order on the wire of the push kinds; texts a push does not name stay
// empty.

#include <QMetaType>
#include <QString>
#include <QStringList>

struct OrgPushParam {
    QString companyId;
    QString sourceId;
    QString targetId; // target of a move, or the department concerned
    QString sourceType;
    QString targetType; // "comp" names the company instead of a department
    QString userId;     // the user concerned
    QStringList userIds;
    int operation =
        0; // 0 add, 1 update, 2 departments changed, 3 manager changed, 4..8 department and bulk kinds
};
Q_DECLARE_METATYPE(OrgPushParam)
