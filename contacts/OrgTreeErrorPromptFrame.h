#pragma once
// Where the directory lists will appear: "loading" until the hub's first load is done, or an
// error with a reload button.

#include <QFrame>

class QLabel;
class QPushButton;

class OrgTreeErrorPromptFrame : public QFrame {
    Q_OBJECT
public:
    explicit OrgTreeErrorPromptFrame(QWidget* parent = nullptr);

    void showLoading();
    void showError();
    QLabel* loadingLabel() const { return m_loading; }
    QFrame* errorFrame() const { return m_error; }
    QPushButton* reloadButton() const { return m_reload; }

signals:
    void sigReLoadClick();

public slots:
    void slotReLoadClick();

private:
    QLabel* m_loading;
    QFrame* m_error;
    QPushButton* m_reload;
};
