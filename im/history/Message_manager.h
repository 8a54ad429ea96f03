#pragma once
// The chat history window ("消息管理器"): recent conversations on the left, twenty stored records
// a page in a transcript on the right, a pager, and a tool row to refresh, delete all records and
// export a conversation as text. It reads only the local chat store. GUI thread.

#include "app/CommonTypes.h"
#include "app/ImRecords.h"
#include "im/chatview/ChatViewContext.h"
#include "im/history/Messagelog_operate.h"
#include "ui/frame/ComWinWidget.h"

#include "ui/frame/ChatHistoryWindow.h"
#include <QList>
#include <QString>

class Change_page;
class HistoryOps;
class Message_show;
class Messager_list;
class QCloseEvent;

class Message_manager : public ComWidget, public ChatHistoryWindow {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    // `ops` (may be null) outlives the window. Its transcript is made with `context`; the
    // conversations' and the user's names and the records' senders are read from the context's
    // directory.
    Message_manager(HistoryOps* ops, const ChatViewContext& context, QWidget* parent = nullptr);
    ~Message_manager() override;

    void setChatObject(const QString& id, UserChatWidgetType type);
    void showConversation(const QString& chatObjId, int chatType) override;
    void reloadRecords() override;

    // Message HTML as one line of the export: line breaks kept, tags dropped, pictures "[图片]".
    static QString htmlToText(const QString& html);
    // pages for n records: n / 20, one more for a remainder.
    static int pageCountFor(int records);
    QString exportFileName() const;
    // Writes the conversation, newest first; false when the file cannot be written.
    bool exportTo(const QString& path);

    Change_page* pager() const { return m_pager; }
    Messagelog_operate* operate() const { return m_operate; }
    Messager_list* conversationList() const { return m_list; }
    Message_show* page() const { return m_show; }
    QString chatObjectId() const { return m_chatObjId; }
    const QList<MsgSendInfo>& records() const { return m_records; }

signals:
    void deleteMessageManagerSelf();
    void showChatWindow(UserChatWidgetType type, QString id);
    void sigMsgContentWebLoaded(bool ok);

public slots:
    void slotDelRecordSuccessUpdate();
    void slotDelOneRecordSuccessUpdate();
    void getMessLogOperate(MoType value);
    void getPageChange(int value);
    void getMessagerChange(QString id, UserChatWidgetType type, QString name);
    void getShowChatWindow(UserChatWidgetType type, QString id);
    void getMsgContentLoaded(bool value);
    void slotRevertShowTitle();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The export's target file, asked with a save dialog starting at `initialPath`; empty when
    // the dialog was not accepted.
    virtual QString askExportPath(const QString& initialPath);

private:
    void buildForm();
    void loadConversation();
    bool fetchPage(int page);
    void showPage();
    void refresh();
    void exportConversation();
    int recordKind() const;

    HistoryOps* m_ops = nullptr;
    DirectoryLookup& m_directory;
    Change_page* m_pager = nullptr;
    Messagelog_operate* m_operate = nullptr;
    Messager_list* m_list = nullptr;
    Message_show* m_show = nullptr;
    QString m_chatObjId;
    UserChatWidgetType m_chatType = USER_CHAT_WIDGET;
    QString m_name;
    QList<MsgSendInfo> m_records;
    // Stored records of the conversation when it was last loaded.
    int m_recordCount = 0;
    // What its transcript is made with.
    const ChatViewContext m_view;
};
