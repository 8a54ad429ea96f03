#pragma once
// Base of the client's dialogs: the frameless title bar on a QDialog, moved by its title only,
// always on top, and not closed by Escape.

#include <QDialog>

class ComWinTitleBar;
class ComWinToolBar;
class ComWinStatusBar;
class QVBoxLayout;

class ComWinDialog : public QDialog {
    Q_OBJECT
public:
    explicit ComWinDialog(QWidget* parent = nullptr);
    ~ComWinDialog() override;

    QWidget* centralWidget() const { return m_central; }
    ComWinTitleBar* titleBar() const { return m_titleBar; }
    void setWinTitle(const QString& title);
    void setMinVisible(bool visible);
    void setMaxVisible(bool visible);
    void setDropdownVisible(bool visible);
    void setTitleButtonVisible(int index, bool visible);
    int horizontalFrameExtent() const;
    int verticalFrameExtent() const;
    void setLayoutMargins(int left, int top, int right, int bottom);
    void setTitleBarHeight(int h);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ComWinTitleBar* m_titleBar = nullptr;
    ComWinToolBar* m_toolBar = nullptr;
    QDialog* m_central = nullptr;
    ComWinStatusBar* m_statusBar = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    int m_marginLeft = 2;
    int m_marginTop = 2;
    int m_marginRight = 2;
    int m_marginBottom = 2;
    int m_titleHeight = 25;
};

class ComDialog : public ComWinDialog {
public:
    explicit ComDialog(QWidget* parent = nullptr) : ComWinDialog(parent) {}
};

// Bases that keep the system's own frame.
class ComMacWidget : public QWidget {
    Q_OBJECT
public:
    explicit ComMacWidget(QWidget* parent = nullptr);
    ~ComMacWidget() override;
    QWidget* centralWidget() const { return m_central; }
    void setWinTitle(const QString& title) { setWindowTitle(title); }

private:
    QWidget* m_central;
    QVBoxLayout* m_mainLayout;
};

class ComMacDialog : public QDialog {
    Q_OBJECT
public:
    explicit ComMacDialog(QWidget* parent = nullptr);
    ~ComMacDialog() override;
    QWidget* centralWidget() const { return m_central; }
    void setWinTitle(const QString& title) { setWindowTitle(title); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* m_central;
    QVBoxLayout* m_mainLayout;
};
