#pragma once
// A user, group, department or application as the chat views show it.

#include <QString>

struct DirectoryItem {
    QString id;
    QString name;
    QString headImage;
};
