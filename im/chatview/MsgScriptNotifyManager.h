#pragma once
// The native object the transcript page knows as "jsobject". The page's inline handlers call one
// named slot per action. A page can be made to call any slot with any text, so every slot checks
// what it is given against what the client itself wrote: files and folders only from the client's
// own file notices, links only to web addresses, pictures only when they decode as pictures.

#include "app/CommonTypes.h"
#include "web/WebViewDeps.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class ChatMenuOps;
class PictureDownloads;
class UserStoreSource;

class MsgScriptNotifyManager : public QObject {
    Q_OBJECT
public:
    // The windows its links open are given `webViews`, which outlive them. A played voice message
    // is marked read in `stores`. Saves, the readers window and the SMS help are handed to
    // `menuOps`, which outlives the bridge (null: skipped).
    MsgScriptNotifyManager(const WebViewDeps& webViews, PictureDownloads& pictures, UserStoreSource& stores,
                           ChatMenuOps* menuOps, QObject* parent = nullptr);
    ~MsgScriptNotifyManager() override;

    // The file notices of the chat manager record the files and folders they offer to open.
    static void allowOpenPath(const QString& path);
    static bool isOpenPathAllowed(const QString& path);

    // Base64 of UTF-8 JSON, up to the first zero byte; an empty object when it is not an object.
    static QJsonObject decodeEnvelope(const QString& data);

    ChatMenuOps* menuOps() const { return m_menuOps; }

signals:
    void sigResendFailMsg(QString msgstr);
    void sigRightClickedOnImage(QString path);
    void sigRightClickedOnMsg(QString msgId, UserChatMsgType msgType, QString chatObjid,
                              UserChatWidgetType winType);
    void sigRightClicked();
    void sigLoadMoreMsg();
    void sigOpenMsgMngr();
    void sigShowRestOfMessage(QString msgId);

public slots:
    void imageMouseClick(QString fullPath);
    void imageDoubleClick(QString fullPath);
    void imageContextMenu(QString fullPath);
    void MsgContextMenu(QString dataStr);
    void ContextMenu();
    void openTaskDetail(QString taskId);
    void linksMouseClicked(QString urlPath);
    void openFileClicked(QString urlPath);
    void openFolderClicked(QString urlPath);
    void resendFailMsg(QString msgJsStr);
    void loadMoreMsg();
    void openMsgMngr();
    void downloadOfflineFile(QString data);
    void playVoiceMsg(QString dataStr);
    void openUnreadUserWin(QString dataStr);
    void openAppWebWin(QString dataStr);
    void openSmsHelpWin();
    // The control of a long message's cut body: envelope {"msgId"}.
    void showRestOfMessage(QString dataStr);

public:
    // Hands a local file to the desktop's viewer only when it decodes as a picture under a
    // picture suffix: a page or a pasted message can name any file, and the desktop would run
    // what it cannot view. False when it was not handed over.
    static bool openPictureFile(const QString& path);

private:
    PictureDownloads& m_pictures;
    UserStoreSource& m_stores;
    ChatMenuOps* m_menuOps;
    int m_pendingDownloads = 0;
    // Completions of downloads outlive the bridge; they only act while it exists.
    QPointer<MsgScriptNotifyManager> m_self;
    WebViewDeps m_webViews;
};
