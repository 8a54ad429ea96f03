#pragma once
// The kinds of group the participant pickers offer, and the participants dialog's result.

#include <QList>
#include <QMetaType>
#include <QString>

enum StaffGroupType : int {
    BuildSelfGroup = 0, // a self-built group of the user's groups file
    ImGroup = 1,        // a chat group of the server's group list
};

struct CheckedUserID {
    QList<QString> officerIds;  // ticked on "负责人": people, and every member of a ticked group
    QList<QString> focusmanIds; // the same on "抄送"
};

Q_DECLARE_METATYPE(StaffGroupType)
Q_DECLARE_METATYPE(CheckedUserID)
