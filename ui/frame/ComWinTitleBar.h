#pragma once
// The title bar shared by the frameless windows and dialogs, and the two optional strips.

#include "ui/frame/FrameGeometry.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class ComWinTitleBar : public QWidget {
    Q_OBJECT
public:
    enum OwnerKind { OwnerWindow = 0, OwnerDialog = 1 };
    enum Button { DropdownButton = 0, MinButton = 1, MaxButton = 2, CloseButton = 3 };

    ComWinTitleBar(int ownerKind, QWidget* parent);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setButtonVisible(int index, bool visible);
    void setDropdownVisible(bool visible);
    void setMinVisible(bool visible);
    void setMaxVisible(bool visible);
    void setMaxButtonStyle(const QString& styleSheet);
    int reservedWidth() const;
    void updateElidedTitle();

    QPushButton* button(int index) const;
    QLabel* titleLabel() const { return m_titleLabel; }
    const FrameGeometry::StripDrag& drag() const { return m_drag; }

    static QString buttonStyle(const QString& name);

signals:
    void sig_setMaxOrNormalWin();
    void sig_setMinWin();
    void sig_close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* owner() const;

    FrameGeometry::StripDrag m_drag;
    QLabel* m_iconLabel;
    QLabel* m_titleLabel;
    QPushButton* m_buttons[4];
    QHBoxLayout* m_layout;
    int m_ownerKind;
    QString m_title;
};

class ComWinToolBar : public QWidget {
    Q_OBJECT
public:
    explicit ComWinToolBar(QWidget* parent);
};

class ComWinStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit ComWinStatusBar(QWidget* parent);
};

// The style-sheet idiom: a plain QWidget subclass paints its sheet's background only this way.
void paintStyledBackground(QWidget* widget);
