#pragma once
// What the culture wish editor hands to its controller: the wish and its optional signature.

#include <QMetaType>
#include <QString>

struct PreWishesAttr {
    QString name;
    QString duty;
    QString content;
    bool showName = false;
    bool showDuty = false;
};
Q_DECLARE_METATYPE(PreWishesAttr)
