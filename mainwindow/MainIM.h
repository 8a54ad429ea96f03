#pragma once
// The recent-chat side of the operate panel: hosts the contacts hub's recent-chat list and,
// until the hub has loaded the directory, its loading prompt.

#include <QWidget>

class QFrame;
class QLabel;
class QVBoxLayout;

class MainIM : public QWidget {
    Q_OBJECT
public:
    explicit MainIM(QWidget* parent = nullptr);
    ~MainIM() override;

    void initUserList();
    QFrame* promptFrame() const { return m_prompt; }
    QLabel* promptLabel() const { return m_promptText; }
    QWidget* listView() const { return m_list; }

public slots:
    void slotLatelyTreeSuccess();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_latelyLayout;
    QFrame* m_prompt;
    QLabel* m_promptText;
    QWidget* m_list = nullptr;
};
