#pragma once
// The signed-in user's stores, each opened at construction in the user's folder with the user's
// password and owned here until the session closes them. What the session makes is handed them;
// the stores' manager answers them while the session has them in place. Getters: any thread.

#include "storage/UserStoreSource.h"

#include <QMutex>
#include <QString>

#include <memory>

class SessionStores : public UserStoreSource {
public:
    explicit SessionStores(const QString& userId);
    ~SessionStores() override;
    SessionStores(const SessionStores&) = delete;
    SessionStores& operator=(const SessionStores&) = delete;

    DBOrg* orgDb() override { return m_org.get(); }
    DBTask* taskDb() override { return m_task.get(); }
    DBTaskDraft* taskDraftDb() override { return m_taskDraft.get(); }
    DBChatRecord* chatRecordDb() override { return m_chatRecord.get(); }
    DBChatContact* chatContactDb() override { return m_chatContact.get(); }
    DBInbox* inboxDb() override { return m_inbox.get(); }
    DbInBoxContact* inboxContactDb() override { return m_inboxContact.get(); }
    DBMailDraft* mailDraftDb() override { return m_mailDraft.get(); }
    DbMsgSetting* settingDb() override { return m_setting.get(); }
    // Made at the first call, which creates a missing file, as the file was at its first use.
    SelfGroupFile* groupsFile() override;
    void closeStores() override;

private:
    std::unique_ptr<DBOrg> m_org;
    std::unique_ptr<DBTask> m_task;
    std::unique_ptr<DBTaskDraft> m_taskDraft;
    std::unique_ptr<DBChatRecord> m_chatRecord;
    std::unique_ptr<DBChatContact> m_chatContact;
    std::unique_ptr<DBInbox> m_inbox;
    std::unique_ptr<DbInBoxContact> m_inboxContact;
    std::unique_ptr<DBMailDraft> m_mailDraft;
    std::unique_ptr<DbMsgSetting> m_setting;
    QMutex m_groupsMutex;
    QString m_groupsPath; // empty once closed
    std::unique_ptr<SelfGroupFile> m_groups;
};
