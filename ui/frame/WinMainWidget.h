#pragma once
// The frame of the main window: frameless, resized by a 3-pixel border, maximised to the work
// area, with its own title bar carrying the main window's buttons.

#include "ui/frame/FrameGeometry.h"

#include <QMetaType>
#include <QRect>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

enum SelectTitleButton { SelectTask = 0, SelectReport = 2, SelectCulture = 4 };
Q_DECLARE_METATYPE(SelectTitleButton)

class WinTitlebarWidget : public QWidget {
    Q_OBJECT
public:
    explicit WinTitlebarWidget(QWidget* parent = nullptr);
    ~WinTitlebarWidget() override;

    void clickTab(int tab);
    void setTitleText(const QString& text);
    QString titleText() const;
    void setMaxButtonStyle(const QString& styleSheet);
    void setMinVisible(bool visible);
    void setMaxVisible(bool visible);
    void setLeftTitleText(const QString& text);
    void setIconFile(const QString& path);

    int currentTab() const { return m_currentTab; }
    QPushButton* tabButton(int tab) const;
    QPushButton* maxButton() const { return m_maxButton; }

    static QString unselectedTabStyle(const QString& objectName);
    static QString selectedTabStyle(const QString& objectName, const QString& image);

signals:
    void sigButtonIndex(SelectTitleButton index);
    void sig_openDropdownMenu();
    void sig_setMaxOrNormalWin();
    void sig_setMinWin();
    void sig_close();

public slots:
    void slotButtonTask();
    void slotButtonReport();
    void slotButtonCulture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void selectTab(SelectTitleButton tab);

    QHBoxLayout* m_layout;
    QFrame* m_leftFrame;
    QPushButton* m_taskButton;
    QPushButton* m_reportButton;
    QPushButton* m_cultureButton;
    QLabel* m_centerTitle;
    QLabel* m_leftTitle;
    QLabel* m_iconLabel;
    QFrame* m_rightFrame;
    QPushButton* m_closeButton;
    QPushButton* m_maxButton;
    QPushButton* m_minButton;
    QPushButton* m_dropdownButton;
    QPushButton* m_serviceButton;
    FrameGeometry::StripDrag m_drag;
    SelectTitleButton m_currentTab = SelectTask;
    QVBoxLayout* m_headLayout;
    QHBoxLayout* m_leftLayout;
    QHBoxLayout* m_buttonRow;
    QVBoxLayout* m_rightLayout;
    QWidget* m_head = nullptr;
};

class WinMainWidget : public QWidget {
    Q_OBJECT
public:
    explicit WinMainWidget(QWidget* parent = nullptr);
    ~WinMainWidget() override;

    QWidget* centralWidget() const { return m_central; }
    WinTitlebarWidget* titleBar() const { return m_titleBar; }
    void setCurTab(int tab);
    void setTitleText(const QString& text);
    void noop(const QString&) {}
    void setMinButtonVisible(bool visible);
    void setMaxButtonVisible(bool visible);

    bool isFrameMaximized() const { return m_maximized; }
    QRect normalGeometry() const { return m_normalGeometry; }
    int edgeCode() const { return m_edge; }
    QMargins outerMargins() const;
    // Where the drop-down menu opens, in frame coordinates.
    QPoint dropdownMenuPoint() const;
    static QRect defaultNormalGeometry(const QRect& available);

signals:
    void sigCurTabChanged(SelectTitleButton index);

public slots:
    void slotOpenDropdownMenu();
    void setToWindowMaxWin();
    void on_windowMove(const QPoint& pos);
    void showMaximized();
    void showNormal();
    void showWinMinimized();

protected:
    // The drop-down menu, made once on first use with the frame as parent; none by default.
    virtual QMenu* makeMainMenu() { return nullptr; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setEdge(int edge);
    void setFrameMargins(int m);

    bool m_maximized = false;
    QRect m_normalGeometry;
    WinTitlebarWidget* m_titleBar;
    QWidget* m_central;
    QVBoxLayout* m_innerLayout;
    QVBoxLayout* m_outerLayout;
    bool m_pressed = false;
    int m_edge = 0;
    int m_grabX = 0;
    int m_grabY = 0;
    bool m_resizeStarted = false;
    QMenu* m_menu = nullptr;
};
