#pragma once
// The editor of one self-built group: its name and member tokens, save and delete. It stores
// nothing itself: the opener gets the result by signal and deletes the editor after sig_release,
// which every close emits.

#include <QList>
#include <QPointer>
#include <QStringList>

#include "task/selectors/Dia_SelectStaff.h"
#include "ui/frame/ComWinDialog.h"

class Dia_SelectStaff;
class UserListEditBox;
namespace Ui {
class Widget_GroupBuildSelf_Manager;
}

class Widget_GroupBuildSelf_Manager : public ComWinDialog {
    Q_OBJECT
public:
    // Mode 1 a new group (no delete button), mode 0 an existing one.
    Widget_GroupBuildSelf_Manager(int mode, const QString& groupId, QWidget* parent = nullptr);
    ~Widget_GroupBuildSelf_Manager() override;

    void setGroupName(const QString& name);
    void setMemberIds(const QStringList& ids);
    QString groupName() const;
    QString groupId() const { return m_groupId; }
    UserListEditBox* memberBox() const { return m_members; }
    Dia_SelectStaff* staffChooser() const { return m_chooser; }

signals:
    void sig_release();
    void sig_bgsFinished(QString& groupid, QString& groupname, QList<QString>& ids);
    void sig_delGroup(QString& bgsid);

public slots:
    void on_wgbsm_save_pushButton_clicked();
    void on_wgbsm_delete_pushButton_clicked();
    void on_wgbsm_getstaff_pushButton_clicked();
    void on_releaseStaffSelectSig();
    void on_getStaffSelectedSig(QList<QString>& ids);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Ui::Widget_GroupBuildSelf_Manager* ui;
    UserListEditBox* m_members = nullptr;
    QPointer<Dia_SelectStaff> m_chooser;
    QString m_groupId;
};
