#pragma once
// The transcript's right-click menus and what their items do: copies of a message, a selection,
// an image or its address; forwarding; deletion on the server and in the store; download and
// document-centre save of a received file; image save; new task and free SMS from a text
// message. A right click reaches us as up to three bridge calls in one dispatch (image, message
// block, body); the first two only record, the last opens the menu. Owned by its view; GUI thread.

#include "app/CommonTypes.h"
#include "im/actions/ImActionRecords.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class ActSaveFileToDocumentCenter;
class ChatMenuOps;
class DirectoryLookup;
class MsgContentWebView;
class MsgImageDownloadQueue;
class MsgShotImgDownloadItem;
class QAction;
class QMenu;
class UserStoreSource;
struct ForwardChoice;
struct MsgInformation;
struct MsgSendInfo;

class MsgContentMenu : public QObject {
    Q_OBJECT
public:
    // `directory` (the records' names) and `stores` (the records read and deleted) outlive the
    // menu. Forwarding, new task, free SMS and saving are handed to `ops`, which outlives it too
    // (null: they are logged and skipped).
    MsgContentMenu(MsgContentWebView* view, DirectoryLookup& directory, MsgImageDownloadQueue& pictures,
                   UserStoreSource& stores, ChatMenuOps* ops);
    ~MsgContentMenu() override;

    // A recorded click belongs to the menu opened `now` when it was at most 99 ms before.
    static bool withinPairingWindow(qint64 recordedMs, qint64 nowMs);
    // Clipboard form of transcript markup: time lines gone, each sender and time on a line.
    static QString toCopyHtml(const QString& html);
    static QString clipboardPlainText(const QString& html);
    static void setClipboardHtml(const QString& html);

    // Records the first selected picture that is not a head image as the right-clicked image.
    bool findSelectedImage(const QString& selectedHtml);

    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    QMenu* menu() const { return m_menu; }
    ChatMenuOps* menuOps() const { return m_ops; }
    QString imagePath() const { return m_imagePath; }
    int openSelectorCount() const { return m_selectors.size(); }
    int pendingDocumentSaves() const { return m_fileSaves.size(); }
    int pendingImageSaves() const { return m_imageSaves.size(); }

signals:
    void sigDeleteOneMsg(QString chatObjId, QString msgId, UserChatWidgetType winType);

public slots:
    void slotRightClickedOnImage(QString path);
    void slotRightClickedOnMsg(QString msgId, UserChatMsgType msgType, QString chatObjid,
                               UserChatWidgetType winType);
    void slotRightClicked();
    void slotMenuImgCopy();
    void slotMenuRichTextCopy();
    void slotMenuImgSave();
    void slotForwardMsg();
    void slotCopyMsg();
    void slotDeleteMsg();
    void slotDownloadOfflieFile();
    void slotSaveFileToServer();
    void slotMenuImgLinkAddressSave();
    void slotTransferToTask();
    void slotSendSMS();
    void slotDeleteMsgFromService(ActIMDeleteAllRsp rsp);

private:
    struct Selector {
        int token = 0;
        QString msgId;
        UserChatWidgetType winType = USER_CHAT_WIDGET;
    };

    void releaseMenu();
    void showMsgMenu(int msgType);
    void showSelectionMenu(bool hasImage);
    QAction* addItem(const QString& text, void (MsgContentMenu::*slot)());
    bool readMessage(MsgSendInfo& record) const;
    bool readDisplayMessage(MsgSendInfo& record, MsgInformation& msg) const;
    void deleteLocally(const QString& chatObjId, const QString& msgId, UserChatWidgetType winType);
    void chosenForward(int token, const QList<ForwardChoice>& list);
    void dropSelector(int token);
    void documentSaveFinished(const QString& msgId, bool ok, const QString& text);
    static void imageSaveFinished(bool ok, const QString& url, const QString& localPath, void* context);
    qint64 now() const;

    MsgContentWebView* m_view;
    DirectoryLookup& m_directory;
    MsgImageDownloadQueue& m_pictures;
    UserStoreSource& m_stores;
    ChatMenuOps* m_ops;
    std::function<qint64()> m_clock;

    QString m_msgId;
    UserChatMsgType m_msgType = MSG_TEXT;
    QString m_chatObjId;
    UserChatWidgetType m_winType = USER_CHAT_WIDGET;
    qint64 m_msgClickTime = 0;
    QString m_imagePath;
    qint64 m_imageClickTime = 0;

    QMenu* m_menu = nullptr;
    QAction* m_transferToTaskAction = nullptr;
    QAction* m_forwardAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_downloadAction = nullptr;
    QAction* m_saveToDocAction = nullptr;
    QAction* m_copyImageAction = nullptr;
    QAction* m_saveImageAction = nullptr;
    QAction* m_copyImageLinkAction = nullptr;
    QAction* m_selectionCopyAction = nullptr;

    QList<MsgShotImgDownloadItem*> m_imageSaves;
    QMap<QString, ActSaveFileToDocumentCenter*> m_fileSaves;
    QList<Selector> m_selectors;
    int m_nextToken = 1;
};
