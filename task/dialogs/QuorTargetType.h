#pragma once
// The kinds of new task and of diagram template the template pickers report.

#include <QMetaType>

enum QUOR_TARGET_TYPE : int {
    TARGET_SINGLE_PRINCIPAL = 0,
    TARGET_MULTI_PERSON = 1,
    TARGET_PERIODIC = 2,
    TARGET_PROJECT_PLAN = 3,
    TARGET_COLLABORATION = 4,
    TARGET_ANNUAL_QUARTER_PLAN = 5,
    TARGET_UNLISTED = 6,
    TARGET_EMPTY = 7,
};

Q_DECLARE_METATYPE(QUOR_TARGET_TYPE)
