#pragma once
// One row of the member list: picture with presence and phone badges, name, and in a chat
// group a crown for the creator and the managers.

#include "im/chatwin/MsgChatRecords.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;
class RoundImageWidget;

class MsgMemberListItemWidget : public QWidget {
    Q_OBJECT
public:
    MsgMemberListItemWidget(int chatType, const MsgGroupMemberInfo& member, const QString& sortKey,
                            QWidget* parent = nullptr);
    ~MsgMemberListItemWidget() override;

    void setOnlineState(int state, int device);
    void applyHeadImage(const QString& path, int state);
    void setHeadImage(const QString& path);
    void updateInfo(const MsgChatUserInfo& user);
    void showRoleIcon(bool show);

    QString userId() const { return m_member.userId; }
    QString sortKey() const { return m_sortKey; }
    int onlineState() const { return m_member.onlineState; }
    const MsgGroupMemberInfo& member() const { return m_member; }

    void setHeadImagePath(const QString& path) { m_member.headImage = path; }
    void setUserId(const QString& id) { m_member.userId = id; }
    void setNameText(const QString& text);

    // What the row shows, for the owner and tests.
    QString nameText() const;
    QString stateIconPath() const { return m_stateIcon; }
    bool phoneBadgeShown() const;
    bool roleIconShown() const;
    RoundImageWidget* headImage() const { return m_headImage; }

private:
    QLabel* m_nameLabel = nullptr;
    QLabel* m_roleLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_phoneStatus = nullptr;
    QVBoxLayout* m_imageLayout = nullptr;
    MsgGroupMemberInfo m_member;
    QString m_sortKey;
    QString m_stateIcon;
    RoundImageWidget* m_headImage = nullptr;
};
