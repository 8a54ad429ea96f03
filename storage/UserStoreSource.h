#pragma once
// Where the per-user stores of the moment come from: the signed-in session, which opens its user's
// at its start and owns them (tests give a double). Each getter answers its open store, or null
// once they are closed. Any thread.

class DBOrg;
class DBTask;
class DBTaskDraft;
class DBChatRecord;
class DBChatContact;
class DBInbox;
class DbInBoxContact;
class DBMailDraft;
class DbMsgSetting;
class SelfGroupFile;

class UserStoreSource {
public:
    virtual ~UserStoreSource() = default;

    virtual DBOrg* orgDb() = 0;
    virtual DBTask* taskDb() = 0;
    virtual DBTaskDraft* taskDraftDb() = 0;
    virtual DBChatRecord* chatRecordDb() = 0;
    virtual DBChatContact* chatContactDb() = 0;
    virtual DBInbox* inboxDb() = 0;
    virtual DbInBoxContact* inboxContactDb() = 0;
    virtual DBMailDraft* mailDraftDb() = 0;
    virtual DbMsgSetting* settingDb() = 0;
    // The user's self-built groups file (groups.xml in the user's folder).
    virtual SelfGroupFile* groupsFile() = 0;
    // Closes every store; the getters answer null from then on. The caller has stopped everything
    // that still uses them. Main thread.
    virtual void closeStores() = 0;
};
