#pragma once
// The caption of the contact-us dialog: icon, title "联系我们" and a close button.

#include <QFrame>

class QLabel;
class QPushButton;

class CationFrame : public QFrame {
    Q_OBJECT
public:
    explicit CationFrame(QWidget* parent = nullptr);
    QPushButton* closeButton() const { return m_close; }

signals:
    void CationFramebutton();

private:
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_close;
};
