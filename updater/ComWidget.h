#pragma once
// The updater's frameless window: a title bar drawn by the program (icon, title, minimise,
// maximise, close) above a central area for the window's form, movable by its title bar.

#include <QWidget>

class QLabel;
class QPushButton;

namespace upd {

class ComWidget : public QWidget {
    Q_OBJECT
public:
    explicit ComWidget(QWidget* parent = nullptr);

    QWidget* centralWidget() const { return m_central; }
    void setTitle(const QString& title);
    QString title() const;
    void hideMaxButton();
    // Width and height that the frame adds around the central area.
    int extraWidth() const;
    int extraHeight() const;
    // Fixes the window so that the central area is w × h.
    void setFixedContentSize(int w, int h);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_titleBar = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_max = nullptr;
    QWidget* m_central = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace upd
