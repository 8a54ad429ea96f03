#pragma once
// The two people rows of the quick-create window: the principal (one person, from the single
// person picker or typed) and the copy-to people (from the participants dialog's copy tab).

#include "task/dialogs/SimpCNTInteractStru.h"
#include "task/dialogs/StaffGroupType.h"

#include <QPointer>
#include <QWidget>

class Task_participants;
class UserListEditBox;
class UserStoreSource;
namespace Ui {
class StaffSelectWid;
}

class StaffSelectWid : public QWidget {
    Q_OBJECT
public:
    // The participants dialog keeps its groups in the stores of `stores`, which outlive the rows.
    explicit StaffSelectWid(UserStoreSource& stores, QWidget* parent = nullptr);
    ~StaffSelectWid() override;

    // Typed people not picked become tokens first; false when some text names nobody or
    // several, which a box titled `title` told.
    bool settleTypedPeople(const QString& title);
    StaffSelectStru getStaff() const;
    void setStaff(const StaffSelectStru& staff);
    UserListEditBox* managerBox() const { return m_managerBox; }
    UserListEditBox* followerBox() const { return m_followerBox; }

public slots:
    void slotMgrChange();
    void slotTpInited();
    void slotSelectMemsId(CheckedUserID ids);

private slots:
    void on_ssw_staffpriselect_pb_clicked();
    void on_ssw_staffparselect_pb_clicked();

private:
    UserStoreSource& m_stores;
    Ui::StaffSelectWid* m_ui;
    UserListEditBox* m_managerBox = nullptr;
    UserListEditBox* m_followerBox = nullptr;
    QPointer<Task_participants> m_chooser;
};
