#pragma once
// The staff chooser of the self-built group editor: a check list of every user with a search
// box and "全选"; OK hands the ticked user ids back.

#include <QList>
#include <QStringList>

#include "ui/frame/ComWinDialog.h"

class SelectStaff_checkbox;
class UserListEditBox;
namespace Ui {
class Dia_SelectStaff;
}

class Dia_SelectStaff : public ComWinDialog {
    Q_OBJECT
public:
    explicit Dia_SelectStaff(QWidget* parent = nullptr);
    ~Dia_SelectStaff() override;

    void fillStaff(int mode);
    const QList<SelectStaff_checkbox*>& rows() const { return m_rows; }
    UserListEditBox* searchBox() const { return m_search; }

signals:
    void sig_releaseSelf();
    void sig_getStaffSelected(QList<QString>& ids);

public slots:
    void setSelectAttn(QString name, QString mail, QString user_id);
    void on_dss_makesure_pushButton_clicked();
    void on_alltrue_checkBox_clicked(bool checked);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Ui::Dia_SelectStaff* ui;
    QList<SelectStaff_checkbox*> m_rows;
    QList<QString> m_chosen;
    UserListEditBox* m_search = nullptr;
};
