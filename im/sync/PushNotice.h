#pragma once
// What a push notice pop-up shows. `id` is the click key: kind, id and title joined by line
// feeds ("TASK\n<task id>\n<task name>").

#include <QString>

struct PushNotice {
    QString id;
    int type = 0;
    QString photo; // image path or resource; may be empty
    QString title;
    QString firstLine;
    QString secondLine;
};
