#pragma once
// The records the contacts hub exchanges with its requests and with the program above it.

#include <QString>
#include <QStringList>

// One joined group of the group list.
struct HubGroupEntry {
    QString id;
    QString name;
};

// A group's detail with its members, as the group detail request answers it.
struct HubGroupDetail {
    bool success = false;
    QString id;
    QString name;
    int groupType = 1;
    bool deleted = false;
    QStringList memberIds;
};

// One application of the application list.
struct HubAppEntry {
    QString iconUrl;
    QString id;
    QString name;
    QString localIconPath; // empty while the icon is still to be downloaded
};

// The pop-up shown when a colleague comes online.
struct HubOnlineNotice {
    QString id;
    int type = 10001;
    QString photo;
    QString title;
    QString firstLine;
    QString secondLine;
};
