#pragma once
// The middle of a conversation page: the transcript view, the list of drawn records in transcript
// order (by version, then time), the placement of each new or changed record, the tip bar above
// the transcript and the font panel below it. It never talks to the server.

#include "app/CommonTypes.h"
#include "app/MsgRecords.h"
#include "im/chatview/ChatViewContext.h"
#include "im/chatview/MsgAppendOption.h"
#include "im/chatwin/page/ChatPageTypes.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QWidget>

class FontSettingWidget;
class MsgContentWebView;
class QGridLayout;
class QLabel;
class QPushButton;
class UserStoreSource;

class MsgContentWidget : public QWidget {
    Q_OBJECT
public:
    // Its transcript is made with `context`.
    explicit MsgContentWidget(const ChatViewContext& context, QWidget* parent = nullptr);
    ~MsgContentWidget() override;

    void showTip(bool show, const QString& text);
    bool isTipShown() const;
    QString tipText() const;
    void showFontPanel(bool show, const MsgFontStyle& style);
    FontSettingWidget* fontPanel() const { return m_fontPanel; }

    void showOwnRecord(const MsgInformation& msg, int plainOption);
    void showPeerRecord(const MsgInformation& msg, int plainOption);
    void addOwnMessage(const MsgInformation& msg, int plainOption, int mode);
    void addSysTip(const MsgInformation& msg);
    void addSysNotice(const MsgInformation& msg);
    void addCenterNotice(const MsgInformation& msg);
    void applyUnreadNums(int plainOption);
    // A person's head image changed: the messages of theirs already drawn show the new one.
    void applySenderHead(const QString& headImage, const QString& senderId);
    bool hasUnreadOwnMessage() const;
    // Whether the transcript holds this message (by its server or temporary id).
    bool lists(const MsgInformation& msg) const { return indexOfSame(msg) >= 0; }
    qint64 firstRecordVersion() const;
    QString firstRecordId() const;
    void clearTranscript();
    // Records shown between these two are drawn newest first, the older ones in later turns of
    // the event loop (a conversation opening, "more").
    void beginPageOfRecords();
    void endPageOfRecords();
    void showPrompt(int kind);
    void showSmsPrompt(bool show);
    void soundPlayStart(const QString& msgId);
    void soundPlayEnd(const QString& msgId);
    bool hasVerticalScrollBar() const;
    int verticalScrollMaximum() const;
    void setVerticalScrollPosition(int y);

    // Decides where a record goes and updates the list; insertMode 0 means not drawn. The
    // placement kind of the answer is the mode asked for.
    MsgAppendOption placeRecord(const MsgInformation& msg, int mode);
    const QList<MsgInformation>& records() const { return m_msgList; }
    bool bubbleMode() const { return m_bubbleMode; }
    MsgContentWebView* webView() const { return m_webView; }
    // Spaces and tabs outside tags as non-breaking spaces.
    static QString protectSpaces(const QString& html);

public slots:
    void slotChatModelChange(ChatModelType type);
    void slotDeleteMsgFromMsgList(QString chatObjId, QString msgId, UserChatWidgetType winType);
    void on_closeTipPushButton_clicked();
    void on_viewMoreBtn_clicked();

signals:
    void fontSizeChanged(QString size);
    void fontFamliyChanged(QFont f);
    void fontBoldBtnClicked(bool checked);
    void fontItalicBtnClicked(bool checked);
    void fontUnderlineBtnClicked(bool checked);
    void fontColorBtnClicked();
    void sigMsgContentWebLoaded(bool loaded);
    void sigResendFailMsg(QString msgstr);
    void sigLoadMoreMsg();
    void sigOpenMsgMngr();
    void sigScrollForMoreMsg();
    void sigRecordBtnClicked();

private:
    enum class Layout { Bubble, Plain };
    void drawMessage(const MsgInformation& msg, const MsgAppendOption& pos, bool own, Layout layout,
                     int plainOption);
    int indexOfSame(const MsgInformation& msg) const;
    void noteIds(const MsgInformation& msg);
    void forgetIds(const MsgInformation& msg);

    // Where the own messages' unread counts are read.
    UserStoreSource& m_stores;
    FontSettingWidget* m_fontPanel = nullptr;
    MsgContentWebView* m_webView = nullptr;
    QGridLayout* m_grid = nullptr;
    QWidget* m_tipBar = nullptr;
    QLabel* m_tipLabel = nullptr;
    QWidget* m_moreBar = nullptr;
    bool m_bubbleMode = true;
    QList<MsgInformation> m_msgList;
    // Every non-empty id and temporary id of m_msgList, with how many records carry it: the
    // duplicate check of each drawn record is one look-up instead of a walk over the list. An id
    // found here is still confirmed on the list, so only a missing id could change an answer.
    QHash<QString, int> m_listedIds;
};
