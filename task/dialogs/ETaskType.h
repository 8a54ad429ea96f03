#pragma once
// A task's kind as its group type carries it.

#include <QMetaType>

enum ETaskType : int {
    TaskTypeNormal = 0,
    TaskTypePeriodic = 1,     // repeats, one principal
    TaskTypeMultiPerson = 3,  // several principals, each with a sub-task
    TaskTypeSubTask = 4,      // the sub-task of a task with several principals
    TaskTypeMultiPeriodic = 5 // repeats, several principals
};

Q_DECLARE_METATYPE(ETaskType)
