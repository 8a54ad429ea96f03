#pragma once
// The quick-create window of a diagram node: subject, details, principal, copy-to people, end
// date and priority, checked and handed back with the node's model index. It calls no server.

#include "task/dialogs/SimpCNTInteractStru.h"
#include "ui/frame/ComWinWidget.h"

#include <QModelIndex>

class PrioritySelectWid;
class StaffSelectWid;
class TimeSelectWid;
class UserStoreSource;
namespace Ui {
class SimplifyCreateNewTaskWid;
}

class SimplifyCreateNewTaskWid : public ComWidget {
    Q_OBJECT
public:
    // The people rows read the stores of `stores`, which outlive the window.
    SimplifyCreateNewTaskWid(const QModelIndex& index, const SimpCNTInteractStru& data,
                             UserStoreSource& stores, QWidget* parent = nullptr);
    ~SimplifyCreateNewTaskWid() override;

    QString getTheme() const;
    void setTheme(const QString& theme);
    QString getDetails() const;
    void setDetails(const QString& details);
    StaffSelectStru getStaff() const;
    void setStaff(const StaffSelectStru& staff);
    TaskFinishTime getFinishTime() const;
    int getLevel() const;
    SimpCNTInteractStru record() const { return m_data; }

    StaffSelectWid* staffRow() const { return m_staff; }
    TimeSelectWid* timeRow() const { return m_time; }
    PrioritySelectWid* priorityRow() const { return m_priority; }

signals:
    void sigSubmit(QModelIndex index, SimpCNTInteractStru data);

private slots:
    void on_scntw_submit_pb_clicked();

private:
    Ui::SimplifyCreateNewTaskWid* m_ui;
    StaffSelectWid* m_staff = nullptr;
    TimeSelectWid* m_time = nullptr;
    PrioritySelectWid* m_priority = nullptr;
    // Kept as it came: the node's index goes back unchanged with every submit.
    QModelIndex m_index;
    SimpCNTInteractStru m_data;
};
