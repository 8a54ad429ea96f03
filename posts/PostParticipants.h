#pragma once
// The chooser of the people who may see a post ("可见人"): the staff check tree with a first row
// of groups and a one-person search box above it; "确定" hands the ticked people's ids to the
// opener and closes. Behind a second page that is never shown it keeps the user's groups: the
// self-built ones of the groups file, which it edits, and the chat groups, whose members it
// fetches and keeps current in the tree from pushed changes. The opener deletes it after
// sigCloseWin. Main thread.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "ui/frame/ComWinDialog.h"

class ActGroupDetailMem;
class ActGroupGetAll;
class Gbs_Label;
class GroupManager;
class QModelIndex;
class QStandardItemModel;
class UserListEditBox;
class UserStoreSource;
class Wid_StaffSelect;
class Widget_GroupBuildSelf_Manager;
struct ActGroupDetailMemRsp;
struct ActGroupGetAllRsp;
namespace Ui {
class PostParticipants;
}

using PCheckedUserID = QStringList;

class PostParticipants : public ComDialog {
    Q_OBJECT
public:
    // The self-built groups are those of the groups file of `stores`, which outlive the dialog.
    explicit PostParticipants(UserStoreSource& stores, QWidget* parent = nullptr);
    ~PostParticipants() override;

    // For an index below 2; larger ones are ignored.
    void setTabEnabled(int index, bool enabled);
    void showTab(int index);
    void setTabBarHidden(bool hidden);
    // Ticks the people in the staff tree, only for tab 0.
    void checkUsers(const QStringList& ids, int tabIndex);
    void checkedUserIds(QStringList& out) const;
    QStringList groupMemberIds(const QString& groupId) const;
    // The first second-level item whose data under Qt::UserRole + 1 is `value`.
    static QModelIndex findItemIndex(QStandardItemModel* model, const QString& value);
    // Closes the dialog.
    void on_tp_close_pushButton_clicked();

    // The kept groups: id, name, member ids and kind (0 self-built, 1 chat group), in order.
    struct Group {
        QString id;
        QString name;
        QStringList memberIds;
        int kind = 0;
        Gbs_Label* label = nullptr;
    };
    const QList<Group>& groups() const { return m_groups; }
    Wid_StaffSelect* staffTree() const { return m_pStaffSelect; }
    UserListEditBox* searchBox() const { return m_pEditBox; }
    Widget_GroupBuildSelf_Manager* newGroupEditor() const { return m_pNewGroupEditor; }
    Widget_GroupBuildSelf_Manager* groupEditor() const { return m_pGroupEditor; }
    GroupManager* groupManager() const { return m_pGroupManager; }
    bool isFetchingDetail() const { return m_pGroupDetail != nullptr; }

signals:
    void sig_tpDeleteSelf(PCheckedUserID useridList);
    void sigCloseWin();
    void sig_inited();

public slots:
    void initialGbs();
    void on_tp_makesure_pushButton_clicked();
    void on_tp_addbgs_pushButton_clicked();
    void on_getNewGbsReleaseSig();
    void on_getNewGbsFinishedSig(const QString& groupid, const QString& groupname, const QStringList& ids);
    void on_getOldGbsReleaseSig();
    void on_getOldGbsDeleteSig(const QString& groupid);
    void on_getOldGbsFinishedSig(const QString& groupid, const QString& groupname, const QStringList& ids);
    void on_getOldGbsLabelClicked(const QString& groupid, const QString& groupname, const QStringList& ids,
                                  int type, bool editable);
    void on_groupOperateFinished(bool isSucceed, QString grpId);
    void on_pushGroupChange(const ActGroupDetailMemRsp& resp);
    void on_setSelectAttn(const QString& name, const QString& mail, const QString& id);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Fetch;
    static void onGroupList(const ActGroupGetAllRsp* rsp, void* data);
    static void onGroupMembers(const ActGroupDetailMemRsp* rsp, void* data);
    static void onGroupDetail(const ActGroupDetailMemRsp* rsp, void* data);
    Fetch* newFetch(const QString& groupId, const QString& groupName);
    void addGroup(const QString& id, const QString& name, const QStringList& memberIds, int kind);
    int indexOfGroup(const QString& id) const;
    void fetchMembers();

    UserStoreSource& m_stores;
    UserListEditBox* m_pEditBox = nullptr;
    PCheckedUserID m_checkedIds;
    Widget_GroupBuildSelf_Manager* m_pNewGroupEditor = nullptr;
    Widget_GroupBuildSelf_Manager* m_pGroupEditor = nullptr;
    QList<Group> m_groups;
    ActGroupGetAll* m_pGroupList = nullptr;
    GroupManager* m_pGroupManager = nullptr;
    ActGroupDetailMem* m_pGroupDetail = nullptr;
    QList<ActGroupDetailMem*> m_memberFetches;
    Wid_StaffSelect* m_pStaffSelect = nullptr;
    Ui::PostParticipants* ui;
    // The callbacks' data, kept until the dialog goes: a request may answer after its dialog.
    std::vector<std::unique_ptr<Fetch>> m_fetches;
};
