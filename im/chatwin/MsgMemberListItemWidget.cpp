/*
 * Draws one member row and keeps its own copy of the member record, from which the picture, badges
 * and name are shown. Presence goes through setOnlineState, which redraws the picture through
 * applyHeadImage, picks the badge and then stores the new state. The look also depends on the
 * session's own status from getUserStatus, read at the time of each call, so a row changes only
 * when one of its setters runs again. The sort key is fixed at construction.
 */
#include "im/chatwin/MsgMemberListItemWidget.h"

#include "app/SessionValues.h"
#include "ui/frame/RoundImageWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

MsgMemberListItemWidget::MsgMemberListItemWidget(int chatType, const MsgGroupMemberInfo& member,
                                                 const QString& sortKey, QWidget* parent)
    : QWidget(parent), m_member(member), m_sortKey(sortKey) {
    setObjectName(QStringLiteral("MsgMemberListItemWidget"));
    // The list widget uses this height as the size hint when it adds a member.
    setFixedSize(141, 30);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(2);
    row->setContentsMargins(9, 0, 14, 0);
    auto* headFrame = new QFrame(this);
    headFrame->setObjectName(QStringLiteral("headimgframe"));
    headFrame->setFixedSize(25, 25);
    auto* imageFrame = new QFrame(headFrame);
    imageFrame->setObjectName(QStringLiteral("image_frame"));
    imageFrame->setGeometry(0, 0, 25, 25);
    m_imageLayout = new QVBoxLayout(imageFrame);
    // Margins of 2 on each side of the 25 pixel frame leave 21 by 21, the size given to the
    // RoundImageWidget below.
    m_imageLayout->setContentsMargins(2, 2, 2, 2);
    // Created after image_frame, so it stacks above it and the badges are drawn over the picture.
    // The state badge ends at 13 + 12 = 25, the bottom right corner; the phone badge ends at 14 +
    // 11 = 25, the bottom left.
    auto* overlay = new QFrame(headFrame);
    overlay->setObjectName(QStringLiteral("frame_2"));
    overlay->setGeometry(0, 0, 25, 25);
    m_stateLabel = new QLabel(overlay);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setGeometry(13, 13, 12, 12);
    m_phoneStatus = new QLabel(overlay);
    m_phoneStatus->setObjectName(QStringLiteral("phoneStatus"));
    m_phoneStatus->setGeometry(0, 14, 11, 11);
    m_phoneStatus->setPixmap(QPixmap(QStringLiteral(":/public/phone_online.png")));
    row->addWidget(headFrame);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    QFont nameFont = m_nameLabel->font();
    nameFont.setPointSize(9);
    m_nameLabel->setFont(nameFont);
    row->addWidget(m_nameLabel);
    row->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_roleLabel = new QLabel(this);
    m_roleLabel->setObjectName(QStringLiteral("roleLabel"));
    m_roleLabel->setFixedSize(16, 18);
    m_roleLabel->setMargin(0);
    row->addWidget(m_roleLabel);

    // Must exist before setOnlineState is called below, because that call goes straight to
    // applyHeadImage, which uses it.
    m_headImage =
        new RoundImageWidget(21, 21, QStringLiteral(":/defaultHeadImg/Man.png"), QStringLiteral("Default"));
    m_imageLayout->addWidget(m_headImage);
    m_nameLabel->setText(m_member.name);
    setOnlineState(m_member.onlineState, m_member.deviceType);
    // For type 20001, roles 0 and 1 get the icon, and other roles keep an empty label that still
    // takes its width. For type 20002 the label is hidden, so the layout gives its space away.
    if (chatType == 20001) {
        if (m_member.role == 0 || m_member.role == 1)
            showRoleIcon(true);
    } else if (chatType == 20002) {
        m_roleLabel->hide();
    }
}

MsgMemberListItemWidget::~MsgMemberListItemWidget() = default;

// Busy (3) and leave (4) have their own badge. State 0 gets the offline badge only while this
// session is itself online; other states clear the label. The phone badge follows the stored
// phoneOnline flag, which this call does not change.
void MsgMemberListItemWidget::setOnlineState(int state, int device) {
    applyHeadImage(m_member.headImage, state);
    m_phoneStatus->setVisible(m_member.phoneOnline);
    QString icon;
    if (state == 3)
        icon = QStringLiteral(":/public/Busy12.png");
    else if (state == 4)
        icon = QStringLiteral(":/public/Leave12.png");
    else if (state == 0 && getUserStatus() != OFFLINE)
        icon = QStringLiteral(":/public/PCOffline12.png");
    m_stateIcon = icon;
    if (icon.isEmpty())
        m_stateLabel->clear();
    else
        m_stateLabel->setPixmap(
            QPixmap(icon).scaled(m_stateLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_member.onlineState = state;
    m_member.deviceType = device;
}

// Full opacity needs this session online and the member reachable on some device. State 0 with
// phoneOnline set gives 1.0; state 3 while this session is offline gives 0.5. The path is shown
// but not stored.
void MsgMemberListItemWidget::applyHeadImage(const QString& path, int state) {
    m_headImage->setImage(path, m_member.name);
    const bool full = getUserStatus() != OFFLINE && (state != 0 || m_member.phoneOnline);
    m_headImage->setOpacity(full ? 1.0 : 0.5);
}

// Stores the path, so a later setOnlineState shows the same picture. Opacity stays as it was.
void MsgMemberListItemWidget::setHeadImage(const QString& path) {
    m_member.headImage = path;
    m_headImage->setImage(path, m_member.name);
}

// The record is updated first because applyHeadImage reads the name and the phone flag from
// m_member.
void MsgMemberListItemWidget::updateInfo(const MsgChatUserInfo& user) {
    copyUserIntoMember(user, m_member);
    m_nameLabel->setText(user.name);
    applyHeadImage(user.headImage, user.onlineState);
}

void MsgMemberListItemWidget::showRoleIcon(bool show) {
    if (show) {
        m_roleLabel->setPixmap(
            QPixmap(QStringLiteral(":/public/groupmaster.png"))
                .scaled(m_roleLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_roleLabel->show();
    } else {
        m_roleLabel->hide();
    }
}

void MsgMemberListItemWidget::setNameText(const QString& text) { m_nameLabel->setText(text); }

QString MsgMemberListItemWidget::nameText() const { return m_nameLabel->text(); }

// isHidden reflects the label's own flag, so the answer holds even while the row or its window is
// not on screen; isVisible would be false then.
bool MsgMemberListItemWidget::phoneBadgeShown() const { return !m_phoneStatus->isHidden(); }

// The pixmap test is needed because a label that was never given an icon is not hidden either.
bool MsgMemberListItemWidget::roleIconShown() const {
    return !m_roleLabel->isHidden() && !m_roleLabel->pixmap(Qt::ReturnByValue).isNull();
}
