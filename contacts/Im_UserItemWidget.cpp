#include "contacts/Im_UserItemWidget.h"
#include "ui_Im_UserItemWidget.h"

#include "app/CommonUtils.h"
#include "app/Qv_PublicSignal.h"
#include "app/SessionValues.h"
#include "contacts/ContactsHubOps.h"
#include "contacts/Im_UserItem.h"
#include "contacts/Im_UserListManager.h"

namespace {
ContactsHubOps* hubOps() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    return hub ? hub->ops() : nullptr;
}
} // namespace

Im_UserItemWidget::Im_UserItemWidget(Im_UserItem* user, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::Im_UserItemWidget), m_user(user) {
    m_ui->setupUi(this);
    m_ui->iuiw_style_frame->raise();
    setStyleSheet(readTextFile(QStringLiteral(":/qss/qss/userlistmanager.qss")));
    const struct {
        QPushButton* button;
        const char* icon;
    } icons[] = {{m_ui->sendmessage, ":/public/conversation.png"},
                 {m_ui->viewtask, ":/public/find.png"},
                 {m_ui->newtask, ":/public/newtask.png"},
                 {m_ui->msghistory, ":/public/historyicon.png"},
                 {m_ui->proinfo, ":/public/vcard.png"},
                 {m_ui->chheadimg, ":/public/ChangeHead.png"}};
    for (const auto& entry : icons) {
        entry.button->setIconSize(QSize(20, 20));
        entry.button->setIcon(QIcon(QString::fromLatin1(entry.icon)));
    }
    const QString userId = m_user ? m_user->id() : QString();
    const QString own = getUserId();
    if (userId == own) {
        m_ui->sendmessage->hide();
        m_ui->viewtask->hide();
        m_ui->newtask->hide();
        m_ui->msghistory->hide();
    } else {
        m_ui->chheadimg->hide();
    }
    const ContactsHubOps* ops = hubOps();
    if (!ops || !(ops->isManagerOf(userId, own) || ops->hasAuthority(userId)))
        m_ui->viewtask->hide();
}

Im_UserItemWidget::~Im_UserItemWidget() {
    delete m_ui;
    if (m_user)
        m_user->setDirty(true);
}

void Im_UserItemWidget::markDirty() {
    if (m_user)
        m_user->setDirty(true);
}

void Im_UserItemWidget::mouseDoubleClickEvent(QMouseEvent*) { on_sendmessage_clicked(); }

void Im_UserItemWidget::on_sendmessage_clicked() {
    Im_UserListManager* hub = Im_UserListManager::instance();
    if (hub && m_user)
        emit hub->sigChatTo(USER_CHAT_WIDGET, m_user->id());
}

void Im_UserItemWidget::on_viewtask_clicked() {
    Qv_PublicSignal* signal = Qv_PublicSignal::instance();
    if (signal && m_user)
        emit signal->sigViewOtherTask(m_user->id());
}

void Im_UserItemWidget::on_newtask_clicked() {
    if (ContactsHubOps* ops = hubOps(); ops && m_user)
        ops->showCreateTaskWithMembers({m_user->id()});
}

void Im_UserItemWidget::on_msghistory_clicked() {
    if (ContactsHubOps* ops = hubOps(); ops && m_user)
        ops->showMessageManager(m_user->id(), USER_CHAT_WIDGET);
}

void Im_UserItemWidget::on_proinfo_clicked() {
    ContactsHubOps* ops = hubOps();
    if (!ops || !m_user)
        return;
    if (m_user->id() == getUserId())
        ops->showProinfoPage();
    else
        ops->showOtherPersonInfo(m_user->id());
}

void Im_UserItemWidget::on_chheadimg_clicked() {
    if (ContactsHubOps* ops = hubOps())
        ops->showSetHeadImgWidget();
}
