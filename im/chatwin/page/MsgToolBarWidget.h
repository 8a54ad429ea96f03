#pragma once
// The row of icon buttons between the transcript and the editor: clicks become signals, and four
// operations show or hide groups of buttons for the page's chat type and state.

#include <QWidget>

class QPushButton;

class MsgToolBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit MsgToolBarWidget(QWidget* parent = nullptr);
    ~MsgToolBarWidget() override;

    void setPeerButtonsVisible(bool on);
    void setCreateGroupVisible(bool on);
    void hideActionButtons();
    void showBasicButtons();

    // Buttons in form order (1..12), for the pages and the window that place things by them.
    QList<QPushButton*> buttons() const;
    QPushButton* fontSettingButton() const { return m_pFontSettingBtn; }
    QPushButton* emoticonButton() const { return m_pEmoticonBtn; }

signals:
    void fontSettingBtnClicked(bool checked);
    void emoticonBtnClicked(bool checked);
    void shakeBtnClicked();
    void sendFileBtnClicked();
    void sendFolderBtnClicked();
    void screenshotBtnClicked();
    void sendSmsBtnClicked();
    void createChatGroupBtnClicked();
    void sendEmailBtnClicked();
    void sendMsgToPhoneBtnClicked();
    void recordBtnClicked();

private:
    QPushButton* m_pFontSettingBtn;
    QPushButton* m_pEmoticonBtn;
    QPushButton* m_pShakeBtn;
    QPushButton* m_pSendFileBtn;
    QPushButton* m_pSendFolderBtn;
    QPushButton* m_pCutImageBtn;
    QPushButton* m_pSendSmsBtn;
    QPushButton* m_pCreateChatGroupBtn;
    QPushButton* m_pSendEmailBtn;
    QPushButton* m_pSendMsgToPhoneBtn;
    QPushButton* m_pRecordBtn;
    QPushButton* m_pRecordBtnA;
};
