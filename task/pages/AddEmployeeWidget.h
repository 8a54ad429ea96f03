#pragma once
// The picture in the task work page's corner that invites administrators to add employees: a
// click opens system management, a click on its close mark hides it for good.

#include <QImage>
#include <QWidget>

class AddEmployeeWidget : public QWidget {
    Q_OBJECT
public:
    explicit AddEmployeeWidget(QWidget* parent = nullptr);
    static bool isInCloseArea(const QPoint& pos);

signals:
    void sigCloseBtnClick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_normal;
    QImage m_hover;
    bool m_hovered = false;
};
