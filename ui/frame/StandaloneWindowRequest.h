#pragma once
// What a maker of a standalone window needs beyond the window's key.

#include <QString>

#include "ui/frame/StandaloneWindowKey.h"

struct StandaloneWindowRequest {
    StandaloneWindowKey key;
    QString secondId;    // the parent task to change, the task's manager to hand over
    int number = 0;      // the post kind, the task's group type, the target type
    double dateTime = 0; // the plan end date to change
};
