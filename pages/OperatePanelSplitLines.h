#pragma once
// The 5-pixel separator under the function tree: a line along the bottom row with a small caret
// pointing up a quarter of the width in.

#include <QWidget>

class OperatePanelSplitLines : public QWidget {
    Q_OBJECT
public:
    explicit OperatePanelSplitLines(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
