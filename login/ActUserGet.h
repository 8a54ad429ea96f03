#pragma once
// One user's profile from the organisation store, the server, or one after the other by mode.
// A server answer also refreshes the stored person.

#include <QMetaType>
#include <QString>

#include "api/ActBase.h"
#include "login/UserRecords.h"

class IconDownloads;
class PersonStore;

struct ActUserGetRsp {
    bool isSucced = false;
    QString msg;
    UserInfo user;
};
Q_DECLARE_METATYPE(ActUserGetRsp)

class ActUserGet : public ActBase {
    Q_OBJECT
public:
    // `people` and `icons` (where an uncached head icon is queued; null: nowhere) outlive the
    // action.
    ActUserGet(const QString& userId, PersonStore& people, IconDownloads* icons)
        : m_userId(userId), m_people(people), m_icons(icons) {}
    void setUserId(const QString& userId) { m_userId = userId; }
    void setPushId(const QString& pushId) { m_pushId = pushId; }
    // Modes 0 and 2 may answer before this returns: connect first.
    void start(int mode);
    void GetDataFromServer();
    void GetDataFromLocal();
    void parseReply(ActUserGetRsp& rsp) const;
signals:
    void sigGetHttpResult(ActUserGetRsp rsp);

protected:
    bool startAsync() override;
    void handleResult() override;

private:
    QString m_userId;
    PersonStore& m_people;
    IconDownloads* m_icons = nullptr;
    QString m_pushId;
    int m_mode = 1;
};
