#pragma once
// The priority row of the quick-create window: the level as an icon and a text, the toggles
// "重要" and "紧急" (level = 2 x important + urgent), and the matrix dialog behind icon and text.

#include <QWidget>

class Task_level;
namespace Ui {
class PrioritySelectWid;
}

class PrioritySelectWid : public QWidget {
    Q_OBJECT
public:
    PrioritySelectWid(int level, QWidget* parent = nullptr);
    ~PrioritySelectWid() override;

    int getLevel() const { return m_level; }
    void setLevel(int level);
    // Sets both toggles from a level 0 to 3; other values change nothing.
    void syncToggles(int level);
    QString levelText() const;
    QString iconStyle() const;
    bool isImportantChecked() const;
    bool isUrgentChecked() const;

    // "优先级1：重要且紧急" for 3 .. "优先级4：普通" for 0; empty outside 0 to 3.
    static QString textOf(int level);

signals:
    void sigLevelSelected(int level);

public slots:
    void getSelectTaskLevel(int id, QString level, QString levelcontent);

private slots:
    void on_psw_import_pb_clicked();
    void on_psw_urgency_pb_clicked();
    void on_psw_tasklevelselect_pb_clicked();
    void on_psw_levellabel_clicked();
    void on_psw_help_pb_clicked();

private:
    void showLevel(int level);
    void changeTo(int level);
    void openDialog();

    Ui::PrioritySelectWid* m_ui;
    int m_level;
};
