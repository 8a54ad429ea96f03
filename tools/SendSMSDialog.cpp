/*
 * Builds the dialog, fills in the receiver's number and sends one text through ActMsgSendToMobile.
 * open() creates it, calls setTarget() and shows it; a click on send composes the text with
 * smsText(), starts the request and only hides the dialog, which must live on to receive the
 * result. The result slot reports the outcome and closes, and with the attribute set by open()
 * that close also deletes the dialog. Type 2 is the reminder, other values forward m_content.
 */
#include "tools/SendSMSDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CommonUtils.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "org/DBOrg.h"
#include "storage/UserStoreSource.h"
#include "tools/DialogPrompts.h"

// The form only keeps pointers: the widgets hang below content and the spacer item belongs to its
// layout, so deleting the form frees none of them.
void SendSMSForm::setupUi(QWidget* content) {
    content->setObjectName(QStringLiteral("SendSMSDialog"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ssmsd_style_frame = new QFrame(content);
    ssmsd_style_frame->setObjectName(QStringLiteral("ssmsd_style_frame"));
    auto* top = new QVBoxLayout(ssmsd_style_frame);
    top->setContentsMargins(20, 16, 20, 12);
    top->setSpacing(6);
    auto* iconRow = new QHBoxLayout;
    ssmsd_iconLabel = new QLabel(ssmsd_style_frame);
    ssmsd_iconLabel->setObjectName(QStringLiteral("ssmsd_iconLabel"));
    ssmsd_iconLabel->setFixedSize(90, 90);
    iconRow->addStretch(1);
    iconRow->addWidget(ssmsd_iconLabel);
    iconRow->addStretch(1);
    top->addLayout(iconRow);
    // Kept as a member because setTarget() raises its height from 0 to 15 when the hint about a
    // missing number is hidden.
    iconSpacer = new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    top->addItem(iconSpacer);
    const QFont font(QStringLiteral("Microsoft YaHei UI"));
    ssmsd_strongremindLabel = new QLabel(ssmsd_style_frame);
    ssmsd_strongremindLabel->setObjectName(QStringLiteral("ssmsd_strongremindLabel"));
    ssmsd_strongremindLabel->setWordWrap(true);
    ssmsd_strongremindLabel->setAlignment(Qt::AlignCenter);
    ssmsd_strongremindLabel->setFont(font);
    ssmsd_bindphoneremindLabel = new QLabel(ssmsd_style_frame);
    ssmsd_bindphoneremindLabel->setObjectName(QStringLiteral("ssmsd_bindphoneremindLabel"));
    ssmsd_bindphoneremindLabel->setAlignment(Qt::AlignCenter);
    ssmsd_explainLabel =
        new QLabel(QStringLiteral("若想将您发送的消息以短信形式发送到对方手机，请输入对方手机号码："),
                   ssmsd_style_frame);
    ssmsd_explainLabel->setObjectName(QStringLiteral("ssmsd_explainLabel"));
    ssmsd_explainLabel->setWordWrap(true);
    ssmsd_explainLabel->setAlignment(Qt::AlignCenter);
    ssmsd_numberlineEdit = new QLineEdit(ssmsd_style_frame);
    ssmsd_numberlineEdit->setObjectName(QStringLiteral("ssmsd_numberlineEdit"));
    ssmsd_numberlineEdit->setMinimumHeight(28);
    // The list order is the order from top to bottom. The element type is spelled out because
    // label and line edit pointers give no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{ssmsd_strongremindLabel, ssmsd_bindphoneremindLabel,
                                                      ssmsd_explainLabel, ssmsd_numberlineEdit})
        top->addWidget(w);
    top->addStretch(1);
    v->addWidget(ssmsd_style_frame, 1);
    ssmsd_bottomstyle_frame = new QFrame(content);
    ssmsd_bottomstyle_frame->setObjectName(QStringLiteral("ssmsd_bottomstyle_frame"));
    auto* bar = new QHBoxLayout(ssmsd_bottomstyle_frame);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    ssmsd_sendSMSPb = new QPushButton(QStringLiteral("立即发送免费短信"), ssmsd_bottomstyle_frame);
    ssmsd_sendSMSPb->setObjectName(QStringLiteral("ssmsd_sendSMSPb"));
    ssmsd_sendSMSPb->setFixedHeight(38);
    ssmsd_sendSMSPb->setCursor(Qt::PointingHandCursor);
    ssmsd_lineLabel = new QLabel(ssmsd_bottomstyle_frame);
    ssmsd_lineLabel->setObjectName(QStringLiteral("ssmsd_lineLabel"));
    ssmsd_lineLabel->setFixedWidth(1);
    ssmsd_cancelSMSPb = new QPushButton(QStringLiteral("暂不发送"), ssmsd_bottomstyle_frame);
    ssmsd_cancelSMSPb->setObjectName(QStringLiteral("ssmsd_cancelSMSPb"));
    ssmsd_cancelSMSPb->setFixedHeight(38);
    ssmsd_cancelSMSPb->setCursor(Qt::PointingHandCursor);
    bar->addWidget(ssmsd_sendSMSPb, 1);
    bar->addWidget(ssmsd_lineLabel);
    bar->addWidget(ssmsd_cancelSMSPb, 1);
    v->addWidget(ssmsd_bottomstyle_frame);
}

QString SendSMSDialog::siteAddress() {
    return InstallSettings::text(QStringLiteral("support/website"),
                                 QStringLiteral("https://www.quorvane.local"));
}

SendSMSDialog::SendSMSDialog(int type, UserStoreSource& stores, QWidget* parent)
    : ComDialog(parent), m_type(type), m_stores(stores), m_ui(new SendSMSForm) {
    m_ui->setupUi(centralWidget());
    setWinTitle(QStringLiteral("免费短信（每天最多5条）"));
    setMinVisible(false);
    setMaxVisible(false);
    setFixedSize(280 + horizontalFrameExtent(), 280 + verticalFrameExtent());
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/sms.qss")));
    m_ui->iconSpacer->changeSize(10, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_ui->ssmsd_strongremindLabel->setVisible(type == 2);
    m_ui->ssmsd_explainLabel->setVisible(type != 2);
    connect(m_ui->ssmsd_sendSMSPb, &QPushButton::clicked, this, &SendSMSDialog::slotSendPbClicked);
    connect(m_ui->ssmsd_cancelSMSPb, &QPushButton::clicked, this, &SendSMSDialog::slotCancelPbClicked);
}

SendSMSDialog::~SendSMSDialog() { delete m_ui; }

void SendSMSDialog::open(int type, UserStoreSource& stores, const QString& userId, const QString& content) {
    auto* dialog = new SendSMSDialog(type, stores, nullptr);
    dialog->setTarget(userId, content);
    // From here on close() ends the object's life; hide() does not, which slotSendPbClicked()
    // relies on.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void SendSMSDialog::setTarget(const QString& userId, const QString& content) {
    m_userId = userId;
    m_content = content;
    PersonInfo person;
    DBOrg* org = m_stores.orgDb();
    // No store, an unknown user and an empty number all end in the same hint, and the number is
    // left for the user to type.
    const bool found = org && org->getPerson(userId, person);
    if (found && !person.cellphone.isEmpty()) {
        m_ui->ssmsd_bindphoneremindLabel->hide();
        m_ui->iconSpacer->changeSize(10, 15, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_ui->ssmsd_numberlineEdit->setText(person.cellphone);
    } else {
        m_ui->ssmsd_bindphoneremindLabel->setText(QStringLiteral("对方尚未绑定手机号码！"));
    }
    m_installMobile = found && person.isInstallMobile;
    // The quoted words repeat those of smsText(); change both together, or the preview no longer
    // matches what is sent.
    if (m_type == 2)
        m_ui->ssmsd_strongremindLabel->setText(QStringLiteral("将发送一条提醒，内容为\"") + getUserName() +
                                               QStringLiteral("提醒您查看阔文消息。\"到以下手机号码"));
}

// For a user name A and the content hello, type 1 gives A:hello, while type 2 gives A followed by
// the fixed reminder and ignores m_content. A receiver not known to have the mobile client gets
// one more line with siteAddress().
QString SendSMSDialog::smsText() const {
    QString text = m_type == 2 ? getUserName() + QStringLiteral("提醒您查看阔文消息。")
                               : getUserName() + QStringLiteral(":") + m_content;
    if (!m_installMobile)
        text += QStringLiteral("\n了解更多：") + siteAddress();
    return text;
}

void SendSMSDialog::slotSendPbClicked() {
    auto* act = new ActMsgSendToMobile;
    act->setAutoDelete(true);
    // Connected before start(), so that even an immediate result reaches the slot.
    connect(act, &ActMsgSendToMobile::sigGetHttpResult, this, &SendSMSDialog::slotSendToMobileGetHttpResult);
    // The field goes in as typed, as a list of one entry even when it is empty. On false the
    // action is deleted here and the dialog stays open, so the number can be corrected and sent
    // again.
    if (!act->start(QStringList{m_ui->ssmsd_numberlineEdit->text()}, smsText())) {
        // Nothing was sent (no number): the server's own refusal text, said here.
        delete act;
        DialogPrompts::show(DialogPrompts::CloseBox, nullptr, QStringLiteral("提示"),
                            QStringLiteral("短信发送失败：手机号不正确"));
        return;
    }
    hide();
}

void SendSMSDialog::slotCancelPbClicked() { close(); }

void SendSMSDialog::slotSendToMobileGetHttpResult(bool isSuccess, QString msg,
                                                  QList<ActMsgSendToMobileErrorInfo> errorList) {
    // A request can succeed and still carry an error entry, so success needs an empty list as
    // well. In the other branch a true isSuccess therefore means at least one entry, which makes
    // first() valid.
    if (isSuccess && errorList.isEmpty()) {
        DialogPrompts::current().timedMessage(nullptr, QStringLiteral("发送免费短信成功"), 2);
    } else {
        DialogPrompts::show(DialogPrompts::CloseBox, nullptr, QStringLiteral("提示"),
                            isSuccess ? errorList.first().msg : msg);
    }
    // Closing comes last, since for a dialog from open() it leads to the deletion.
    close();
}
