#pragma once
// The chat window's detail page of whatever was picked in its lists without opening a
// conversation: a colleague's profile, a group with its members, a department or the company
// with head counts, or an empty page with one line of text. Its buttons lead on to the
// conversations, a discussion group, member management, dissolving and leaving.

#include "app/CommonTypes.h"
#include "app/RunningRequest.h"
#include "org/GroupRecords.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QWidget>

#include <initializer_list>

class ChatWinRequests;
class GroupOpMaker;
class Im_DirItem;
class MsgUnitDetailInfoGroupItem;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class RoundImageWidget;
class UserStoreSource;
struct ActGroupDetailMemRsp;
struct ActUserGetRsp;

class MsgUnitDetailInfo : public QWidget {
    Q_OBJECT
public:
    // Flags of the pages that have been filled.
    enum Flag { FlagPerson = 1, FlagGroup = 2, FlagDept = 4, FlagCompany = 8 };

    // `requests` and `stores` (where a person's departments are read) outlive the page. The
    // dissolve and leave actions come from groupOps; null: the messaging engine's.
    MsgUnitDetailInfo(ChatWinRequests& requests, UserStoreSource& stores, QWidget* parent = nullptr,
                      GroupOpMaker* groupOps = nullptr);
    ~MsgUnitDetailInfo() override;

    void showUnitInfo(const QString& id, ImChatUnitInfoOperType type);
    void switchPage(ImChatUnitInfoOperType type);
    void showNullPage(const QString& text);
    void showNoGroup();

    bool testAllFlags(std::initializer_list<int> flags) const;
    bool testAnyFlag(std::initializer_list<int> flags) const;
    void setFlags(std::initializer_list<int> flags);
    void clearFlags(std::initializer_list<int> flags);
    void setUnitKind(int kind);
    int unitKind() const { return (m_state >> 4) & 0xF; }
    quint32 stateWord() const { return m_state; }

    // Parts whose content the tests read.
    QStackedWidget* stack() const { return m_stack; }
    QLabel* label(const char* objectName) const;
    QPushButton* button(const char* objectName) const;
    QListWidget* memberList() const { return m_memberListWidget; }
    QList<MsgUnitDetailInfoGroupItem*> memberRows() const { return m_memberRows; }
    int pendingUserGets() const { return m_pendingUserGets.size(); }
    int pendingGroupGets() const { return m_pendingGroupGets.size(); }
    QString userId() const { return m_userId; }
    const GroupDetailInfo& groupInfo() const { return m_groupInfo; }

public slots:
    void slotSendPerMsg();
    void slotSendGroupMsg();
    void slotDepartChat();
    void slotStartDiscuss();
    void slotManageGroup();
    void slotDismissGroup();
    void slotExitGroup();
    void slotDealDismissGroup(QString GrpId, bool success);
    void slotDealExitGroup(QString GrpId, UserChatWidgetType type, bool success);
    void slotDealManageGroup(bool isSucceed, QString grpId);
    void slotDealStartDiscuss(bool isSucceed, QString grpId);
    void dealUserGetCallback(const ActUserGetRsp& rsp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChatWinRequests& m_requests;
    UserStoreSource& m_stores;
    GroupOpMaker& groupOps();
    void buildForm();
    QWidget* buildPersonPage();
    QWidget* buildDepartmentPage();
    QWidget* buildGroupPage();
    QWidget* buildNullPage();
    void showUserInfo(const QString& id);
    void showGroupInfo(const QString& id);
    void showDepartmentInfo(const QString& id);
    void showCompanyInfo();
    void dealGroupDetail(const ActGroupDetailMemRsp& rsp);
    void fillGroupMembers(const QList<GroupMemberInfo>& members);
    void clearMemberRows();
    void removePendingUserGet(const QString& id);
    void removePendingGroupGet(const QString& id);
    void fillUnitHead(const QString& image, const QString& name);
    QString departmentsOf(const QString& userId) const;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_dragStrip = nullptr;
    QVBoxLayout* m_perHeadLayout = nullptr;
    QVBoxLayout* m_departHeadLayout = nullptr;
    QVBoxLayout* m_groupHeadLayout = nullptr;
    QListWidget* m_memberListWidget = nullptr;

    RoundImageWidget* m_userHead = nullptr;
    RoundImageWidget* m_groupHead = nullptr;
    RoundImageWidget* m_unitHead = nullptr;
    QPoint m_dragPos;
    bool m_dragging = false;
    // A null value marks a request whose action is still being started.
    QMap<QString, RunningRequest> m_pendingUserGets;
    QMap<QString, RunningRequest> m_pendingGroupGets;
    QList<MsgUnitDetailInfoGroupItem*> m_memberRows;
    QList<QListWidgetItem*> m_memberItems;
    QString m_userId;
    GroupDetailInfo m_groupInfo;
    GroupOpMaker* m_groupOps = nullptr;
    QList<GroupMemberInfo> m_groupMembers;
    Im_DirItem* m_unitItem = nullptr;
    quint32 m_state = 0;
};
