#pragma once
// "联系我们": the support information of the service provider and its support mail address,
// which opens a new mail in the user's mail program. Frameless, dragged by any free area.

#include <QDialog>
#include <QPoint>

class CationFrame;
class QLabel;

class ConnectUsWin : public QDialog {
    Q_OBJECT
public:
    explicit ConnectUsWin(QWidget* parent = nullptr);
    ~ConnectUsWin() override;

    QLabel* instruction() const { return m_instruction; }
    QLabel* linkLabel() const { return m_link; }
    CationFrame* caption() const { return m_caption; }
    // The support information, from the installation settings.
    static QString instructionHtml();
    static QString supportMail();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_instruction;
    QLabel* m_link;
    CationFrame* m_caption;
    QPoint m_dragOffset;
};
