#pragma once
// Base of most top-level windows: no system frame, a title bar of our own, a thin grey border to
// resize by, and a maximised state the frame keeps itself (the primary screen's work area).

#include <QRect>
#include <QWidget>

class ComWinTitleBar;
class ComWinToolBar;
class ComWinStatusBar;
class QVBoxLayout;

class ComWinWidget : public QWidget {
    Q_OBJECT
public:
    explicit ComWinWidget(QWidget* parent = nullptr);
    ~ComWinWidget() override;

    QWidget* centralWidget() const { return m_central; }
    ComWinTitleBar* titleBar() const { return m_titleBar; }
    void setWinTitle(const QString& title);
    void setTitleButtonVisible(int index, bool visible);
    void setDropdownButtonVisible(bool visible);
    void setMinButtonVisible(bool visible);
    void setMaxButtonVisible(bool visible);
    void setResizeLocked(int lock);
    void setTitleBarHeight(int h);
    void setLayoutMargins(int left, int top, int right, int bottom);
    void hideTitleBar();
    int horizontalFrameExtent() const;
    int verticalFrameExtent() const;
    QSize clampToScreen(int w, int h) const;

    bool isFrameMaximized() const { return m_maximized; }
    QRect normalGeometry() const { return m_normalGeometry; }
    int edgeCode() const { return m_edge; }

public slots:
    void setToWindowMaxWin();
    void on_windowMove(const QPoint& pos);
    void showMaximized();
    void showNormal();
    void showWinMinimized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setEdge(int edge);

    bool m_maximized = false;
    QRect m_normalGeometry;
    ComWinTitleBar* m_titleBar = nullptr;
    ComWinToolBar* m_toolBar = nullptr;
    QWidget* m_central = nullptr;
    ComWinStatusBar* m_statusBar = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    bool m_pressed = false;
    int m_edge = 0;
    int m_grabX = 0;
    int m_grabY = 0;
    bool m_resizeStarted = false;
    int m_resizeLock = 0;
    int m_marginLeft = 2;
    int m_marginTop = 2;
    int m_marginRight = 2;
    int m_marginBottom = 2;
    int m_titleHeight = 25;
};

// A frameless window that tells its owner when it has been closed.
class ComWidget : public ComWinWidget {
    Q_OBJECT
public:
    explicit ComWidget(QWidget* parent = nullptr);

signals:
    void sigWinClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
