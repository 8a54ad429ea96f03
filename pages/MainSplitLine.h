#pragma once
// The 1-pixel line between the operate panel and the work area, lighter for a short stretch
// near its lower end.

#include <QWidget>

class MainSplitLine : public QWidget {
    Q_OBJECT
public:
    explicit MainSplitLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
