#pragma once
// The tab buttons of the employee selector: the sources its mode offers, one of them checked.

#include "task/selectors/ES_Types.h"

#include <QWidget>

class QPushButton;
namespace Ui {
class ES_EmployeeTab;
}

class ES_EmployeeTab : public QWidget {
    Q_OBJECT
public:
    explicit ES_EmployeeTab(int mode, QWidget* parent = nullptr);
    ~ES_EmployeeTab() override;

    // Without signal; values outside 0 to 4 change nothing.
    void setCurrentTab(ES_TabType tab);
    // The first checked button; 1 when none is.
    ES_TabType currentTab() const;
    QPushButton* button(int tab) const;

signals:
    void sigEmployeeTabSwitch(ES_TabType esTabType);

public slots:
    void slotTabClicked();

private:
    QList<QPushButton*> buttons() const;

    Ui::ES_EmployeeTab* ui;
};
