#pragma once
// The 50-pixel strip at the top of the main window's work area: dash-board button, task search,
// the company's hope words and the signed-in user's head area. Without operations the strip
// shows neither search box nor head and its dash-board button does nothing.

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class TitleStripOps;

class WinStyleTitleBarWidget : public QWidget {
    Q_OBJECT
public:
    // `ops` outlives the strip.
    explicit WinStyleTitleBarWidget(TitleStripOps* ops = nullptr, QWidget* parent = nullptr);
    ~WinStyleTitleBarWidget() override;

    void setPromptText(const QString& text);
    QString promptText() const;
    void showSearchAndHead();
    void refreshHead(const QString& name, const QString& second, const QString& headImage);

    QWidget* searchBox() const { return m_searchBox; }
    QWidget* head() const { return m_head; }
    QFrame* searchFrame() const { return m_searchFrame; }
    QFrame* headFrame() const { return m_headFrame; }

public slots:
    void slotClickedDashBoardPBtn();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TitleStripOps* m_ops = nullptr;
    QFrame* m_headFrame;
    QFrame* m_searchFrame;
    QHBoxLayout* m_mainLayout;
    QLabel* m_promptLabel;
    QHBoxLayout* m_searchLayout;
    QHBoxLayout* m_headLayout;
    QWidget* m_head = nullptr;
    QWidget* m_searchBox = nullptr;
    QToolButton* m_dashBoardButton;
};
