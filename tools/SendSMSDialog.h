#pragma once
// "免费短信（每天最多5条）": sends one free text message to the other user of a one-to-one
// conversation: type 1 forwards the text of one of the user's own messages, type 2 a reminder
// to read the messages in the client. The server keeps the daily count and says when it is
// used up.

#include <QList>
#include <QString>

#include "login/ActMsgSendToMobile.h"
#include "ui/frame/ComWinDialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class UserStoreSource;

struct SendSMSForm {
    QFrame* ssmsd_style_frame = nullptr;
    QLabel* ssmsd_iconLabel = nullptr;
    QSpacerItem* iconSpacer = nullptr;
    QLabel* ssmsd_strongremindLabel = nullptr;
    QLabel* ssmsd_bindphoneremindLabel = nullptr;
    QLabel* ssmsd_explainLabel = nullptr;
    QLineEdit* ssmsd_numberlineEdit = nullptr;
    QFrame* ssmsd_bottomstyle_frame = nullptr;
    QPushButton* ssmsd_sendSMSPb = nullptr;
    QLabel* ssmsd_lineLabel = nullptr;
    QPushButton* ssmsd_cancelSMSPb = nullptr;
    void setupUi(QWidget* content);
};

class SendSMSDialog : public ComDialog {
    Q_OBJECT
public:
    // The receiver's number is looked up in the organisation store of `stores`, which outlive the
    // dialog.
    SendSMSDialog(int type, UserStoreSource& stores, QWidget* parent = nullptr);
    ~SendSMSDialog() override;

    void setTarget(const QString& userId, const QString& content);
    // A dialog of that type for the target, shown without parent; it deletes itself on close.
    static void open(int type, UserStoreSource& stores, const QString& userId, const QString& content);
    // The text the dialog sends.
    QString smsText() const;
    const SendSMSForm& form() const { return *m_ui; }
    int type() const { return m_type; }
    // The address appended for a receiver without the mobile client.
    static QString siteAddress();

public slots:
    void slotSendPbClicked();
    void slotCancelPbClicked();
    void slotSendToMobileGetHttpResult(bool isSuccess, QString msg,
                                       QList<ActMsgSendToMobileErrorInfo> errorList);

private:
    int m_type;
    UserStoreSource& m_stores;
    QString m_userId;
    QString m_content;
    bool m_installMobile = false;
    SendSMSForm* m_ui;
};
