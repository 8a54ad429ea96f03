#pragma once
// Small enumerations that cross subsystem borders in hub signals. Values are fixed by the
// server protocol and the stores, so they must not be renumbered.

#include <QMetaType>

// Conversation kind of a chat window.
enum UserChatWidgetType : qint32 {
    USER_CHAT_WIDGET = 10001,  // one-to-one
    GROUP_CHAT_WIDGET = 20001, // chat group
    DEPT_CHAT_WIDGET = 20002,  // department
    APP_CHAT_WIDGET = 30001,   // application conversation
};
Q_DECLARE_METATYPE(UserChatWidgetType)

// Message type of a chat record (the stored record type).
enum UserChatMsgType : qint32 {
    MSG_TEXT = 1,
    MSG_VOICE = 2,
    MSG_IMAGE = 3,
    MSG_SHAKE = 4,
    MSG_TRANSFER = 5,
    MSG_SHARE = 6,
    MSG_LINK = 7,
    MSG_OA = 8,
    MSG_LOCAL_NOTICE_OK = 100,
    MSG_LOCAL_NOTICE_FAIL = 101,
    MSG_LOCAL_NOTICE_102 = 102,
    MSG_LOCAL_NOTICE_103 = 103,
    MSG_LOCAL_NOTICE_104 = 104,
    MSG_SYS_GROUP_NOTIFY = 10000,
};
Q_DECLARE_METATYPE(UserChatMsgType)

// Conversation kind of a file transfer.
enum FileTransferObjectType : qint32 {
    FT_OBJECT_USER = 0,
    FT_OBJECT_GROUP = 1,
    FT_OBJECT_DEPT = 2,
    FT_OBJECT_OA = 3,
};
Q_DECLARE_METATYPE(FileTransferObjectType)

// Message layout of the chat windows.
enum ChatModelType : qint32 {
    CHAT_MODEL_CONVERSATION = 0,
    CHAT_MODEL_STANDARD = 1,
};
Q_DECLARE_METATYPE(ChatModelType)

// What changed in a pushed or synchronised task change.
enum TaskUpdateType : qint32 {
    TASK_UPDATE_DATA = 0,
    TASK_UPDATE_COMMENT = 1,
};
Q_DECLARE_METATYPE(TaskUpdateType)

// The module that asked for an attachment download; passed through to the download.
enum FileDownFromModule : qint32 {
    FILE_DOWN_FROM_CHAT = 0,
    FILE_DOWN_FROM_WORK_PAGE = 1,
    FILE_DOWN_FROM_APP_PAGE = 2, // the document centre
    FILE_DOWN_FROM_OTHER = 3,
};
Q_DECLARE_METATYPE(FileDownFromModule)

// The five task lists.
enum ETaskListType : qint32 {
    TASK_LIST_CHARGE_BY_ME = 0,
    TASK_LIST_SUBMIT_BY_ME = 1,
    TASK_LIST_COPY_TO_ME = 2,
    TASK_LIST_FINISH = 3,
    TASK_LIST_FOLLOW_BY_ME = 4,
};
Q_DECLARE_METATYPE(ETaskListType)

// Busy states of the task and mail synchronisation.
enum SyncStatus : qint32 {
    SYNC_TASK_START = 0,
    SYNC_TASK_END = 1,
    SYNC_MAIL_START = 2,
    SYNC_MAIL_END = 3,
};
Q_DECLARE_METATYPE(SyncStatus)

// Kind of a picked chat object or of a list announcement.
enum ImChatUnitInfoOperType : qint32 {
    IM_UNIT_PERSON = 1,
    IM_UNIT_GROUP = 2,
    IM_UNIT_DEPT = 4,
    IM_UNIT_COMPANY = 8,
    IM_UNIT_LAST_ORG_PICK = 9,
    IM_UNIT_GROUP_CHANGED = 10,
    IM_UNIT_NO_GROUP_LEFT = 11,
    IM_UNIT_NO_RECENT_CHAT_LEFT = 12,
};
Q_DECLARE_METATYPE(ImChatUnitInfoOperType)

// Application type of the server's reminders; 0 means all.
enum EAppType : qint32 {
    APP_TYPE_ALL = 0,
    APP_TYPE_HR = 1,
    APP_TYPE_FINANCE = 2,
    APP_TYPE_PROJECT = 3,
    APP_TYPE_KPI = 4,
    APP_TYPE_CUSTOMER = 5,
    APP_TYPE_BULLETIN = 6,
};
Q_DECLARE_METATYPE(EAppType)

// Navigation modules of the operate panel.
enum CheckType : qint32 {
    CheckNewTask = 1,
    CheckTask = 2,
    CheckDocuCenter = 3,
    CheckWorkAttendance = 4,
    CheckSystemManage = 5,
    CheckWorkSummary = 6,
    CheckPostBar = 7,
    CheckExaminationManage = 8,
    CheckEmailBox = 9,
    CheckProject = 10,
    CheckReimburse = 11,
    CheckCRM = 12,
    CheckContacts = 13,
    CheckNone = 14,
};
Q_DECLARE_METATYPE(CheckType)
