#pragma once
// One button of the collapsed module column: the module's 18 x 18 icon, its name for the prompt
// bubble, and a drop line along the bottom edge shown while buttons are dragged.

#include <QLabel>
#include <QString>

#include "app/CommonTypes.h"

class PushButtonItem : public QLabel {
    Q_OBJECT
public:
    PushButtonItem(CheckType type, QWidget* parent = nullptr);

    CheckType type() const { return m_type; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // 1 the normal icon, 0 the highlighted one; other values change nothing.
    void setItemStyle(int state);
    QLabel* line() const { return m_line; }
    int state() const { return m_state; }

    static QString nameOf(CheckType type);
    static QString iconOf(CheckType type, bool highlighted);

signals:
    void sigClicked(CheckType type);
    void sigTooltipShow();
    void sigLeave();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CheckType m_type;
    QString m_name;
    QLabel* m_line;
    int m_state = 1;
    bool m_pressed = false;
};
