#pragma once
// The clickable frame of a chosen member's cell. A press takes the keyboard focus, which the
// style sheet shows as the selection of that member.

#include <QFrame>

class Frame : public QFrame {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

signals:
    void sig_select();
    void sig_mouseDoubleClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
};
