#pragma once
// The strip above a conversation page: the conversation's name (a group's name can be edited in
// place by its creator or a manager), the peer's online state, a sign line, and a bar that asks
// the user to install the mobile app. Dragging it moves the chat window.

#include "app/RunningRequest.h"
#include "im/chatwin/page/ChatPageHead.h"

#include <QDateTime>
#include <QPoint>
#include <QWidget>

class ChatWinRequests;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class RoundImageWidget;

struct MsgHeadInfo {
    QString name;
    QString id;
    int chatType = 10001;
    QString headImage;
    int onlineState = 0;
    int deviceType = 0;
    QString signText;
    QDateTime createTime;
    QString creatorName;
    bool canRename = false;
    bool groupHeader = false;
    bool phoneOnline = false;
};

class MsgHeadInfoWidget : public ChatPageHead {
    Q_OBJECT
public:
    // `requests` outlives the header.
    explicit MsgHeadInfoWidget(ChatWinRequests& requests, QWidget* parent = nullptr);
    ~MsgHeadInfoWidget() override;

    void setHeadInfo(const MsgHeadInfo& info);
    void setChatName(const QString& name) override;
    void setSignText(const QString& text) override;
    void setOnlineState(int state, int device) override;
    void setHeadImagePath(const QString& path) override;
    void updateHeadImage(const QString& path) override;
    void applyHeadImage(const QString& path, int state);

    int onlineState() const override { return m_onlineState; }
    QString chatId() const { return m_id; }
    QString nameText() const;
    QString chatName() const { return m_name; }

    // For the owner and tests: the parts whose look the state decides.
    QLineEdit* nameLineEdit() const { return m_nameLineEdit; }
    QLabel* stateTextLabel() const { return m_stateTextLabel; }
    QLabel* statesLabel() const { return m_statesLabel; }
    QLabel* phoneStatus() const { return m_phoneStatus; }
    QLabel* signLabel() const { return m_signLabel; }
    QFrame* adFrame() const { return m_adFrame; }
    RoundImageWidget* headImage() const { return m_headImage; }
    QString statesIconPath() const { return m_statesIcon; }
    bool renameRunning() const { return m_groupUpdate.isRunning() || m_renameWaiting; }

signals:
    void sigUserItemClicked(QString uid);

public slots:
    void on_nameLineEdit_textChanged(const QString& arg1);
    void on_nameLineEdit_editingFinished();
    void slotUpdateCellphoneApplyApp(bool value);
    void slotADClosePbClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ChatWinRequests& m_requests;
    void buildForm();
    void fitName(const QString& name);
    void showNameFitted();
    void commitGroupName();
    void onGroupRenamed(bool ok);
    int textWidth(const QString& text) const;

    QFrame* m_styleFrame = nullptr;
    QFrame* m_frameStates = nullptr;
    QVBoxLayout* m_imageLayout = nullptr;
    QLabel* m_statesLabel = nullptr;
    QLabel* m_phoneStatus = nullptr;
    QLineEdit* m_nameLineEdit = nullptr;
    QLabel* m_stateTextLabel = nullptr;
    QLabel* m_signLabel = nullptr;
    QFrame* m_adFrame = nullptr;
    QPushButton* m_adClosePb = nullptr;

    RoundImageWidget* m_headImage = nullptr;
    QString m_name;
    QString m_id;
    int m_chatType = 0;
    QString m_headImagePath;
    int m_onlineState = 0;
    int m_deviceType = 0;
    QString m_signText;
    QString m_summary;
    QDateTime m_createTime;
    QString m_creatorName;
    bool m_canRename = false;
    bool m_groupHeader = false;
    bool m_phoneOnline = false;
    QString m_statesIcon;
    RunningRequest m_groupUpdate;
    // A request hook may answer before it returns; the flag covers that window.
    bool m_renameWaiting = false;
    QPoint m_dragOrigin;
    QPoint m_lastInside;
    bool m_dragging = false;
    int m_nameClickCount = 0;
    bool m_placingName = false;
};
