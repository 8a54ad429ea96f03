#pragma once
// The row of repeat kinds above the repeat pages: 0 "不重复", 1 "按天", 2 "按周", 3 "按月",
// 4 "按年". One is selected; a grey rule under the row has a notch under it. Every selection,
// by click or by program, is reported with its position.

#include <QWidget>

class QPushButton;
namespace Ui {
class TaskCycleMethod;
}

class TaskCycleMethod : public QWidget {
    Q_OBJECT
public:
    explicit TaskCycleMethod(QWidget* parent = nullptr);
    ~TaskCycleMethod() override;

    // Positions outside 0 to 4 are ignored; a selection is reported also when it is the current one.
    void selectPosition(int position);
    int currentPosition() const;
    void setNoRepeatButtonVisible(bool visible);
    QPushButton* buttonAt(int position) const;

    static const QString& selectedStyle();
    static const QString& unselectedStyle();

signals:
    void sigSelectBtnPosition(int position);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotButtonSelect();

private:
    void restyle();

    Ui::TaskCycleMethod* m_ui;
    QPushButton* m_selected = nullptr;
};
