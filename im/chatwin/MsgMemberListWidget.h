#pragma once
// The member column at the right of a group or department conversation: the count of online
// and all members, add and leave/dissolve buttons, and one row per member in sort-key order.

#include "im/chatwin/MsgChatRecords.h"
#include "im/chatwin/page/ChatPageMemberList.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QMultiMap>
#include <QWidget>

class MsgGroupChatStretchWidget;
class MsgMemberListItemWidget;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class UserStoreSource;

class MsgMemberListWidget : public ChatPageMemberList {
    Q_OBJECT
public:
    // The dissolve button is offered to the managers that `stores` names; it outlives the list.
    MsgMemberListWidget(const MsgGroupChatInfo& info, UserStoreSource& stores, QWidget* parent = nullptr);
    ~MsgMemberListWidget() override;

    void fillMembers(const MsgMemberMap& members);
    void addMember(const MsgGroupMemberInfo& member, const QString& key);
    void reloadMembers(const MsgGroupChatInfo& info) override;
    void clearMembers();
    void setMemberOnlineState(int state, int device, const QString& uid) override;
    void setAllMembersOffline() override;
    void setMemberHeadImage(const QString& path, const QString& uid) override;
    void updateMemberInfo(const MsgChatUserInfo& user) override;
    QStringList memberIds() const override;
    void setMembersHidden(bool hidden) override;
    QString memberCountText() const;

    QListWidget* listWidget() const { return m_listWidget; }
    QLabel* countLabel() const { return m_countLabel; }
    QPushButton* addMemberButton() const { return m_addMemberBtn; }
    QPushButton* exitButton() const { return m_exitBtn; }
    MsgGroupChatStretchWidget* stretchHandle() const { return m_stretchHandle; }
    const QList<MsgMemberListItemWidget*>& items() const { return m_items; }
    int onlineCount() const { return m_onlineCount; }

public slots:
    void itemDoubleClicked(const QModelIndex& index);
    void slotAddMemberItemClick();
    void slotExitGroupBtnClick();
    void slotDeleteGroupBtnClick();
    void slotStretchGroupStaff();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Inserts (key, id) before the entries of an equal key; answers the row it takes.
    int insertSortEntry(const QString& key, const QString& userId);
    void repositionMember(const MsgGroupMemberInfo& member, const QString& oldKey);
    void placeRow(int row, MsgMemberListItemWidget* widget, const QSize& hint);
    QString keyFor(const MsgGroupMemberInfo& member) const;
    MsgMemberListItemWidget* findRow(const QString& uid) const;
    void renewCount();

    QFrame* m_mainFrame = nullptr;
    QListWidget* m_listWidget = nullptr;
    QPushButton* m_addMemberBtn = nullptr;
    QPushButton* m_exitBtn = nullptr;
    QList<MsgMemberListItemWidget*> m_items;
    int m_chatType = 20001;
    QString m_groupName;
    QString m_groupId;
    QString m_groupHeadImage;
    QString m_summary;
    QDateTime m_createTime;
    MsgMemberMap m_members;
    // Row order: sort key, then for equal keys the latest inserted first.
    QList<QPair<QString, QString>> m_sortMap;
    QLabel* m_countLabel = nullptr;
    int m_onlineCount = 0;
    MsgGroupChatStretchWidget* m_stretchHandle = nullptr;
};
