#pragma once
// One culture wish of the company as the title strip shows it: the words and who said them.

#include <QString>

struct HopeWord {
    QString uuid;
    QString content;
    QString speakerName;
    QString jobName;
};
