#pragma once
// The recent-chat side of the operate panel: hosts the contacts hub's recent-chat list and,
// until the hub has loaded the directory, its loading prompt, or the error prompt whose "刷新"
// loads again when the first load failed.

#include <QWidget>

class OrgTreeErrorPromptFrame;
class QVBoxLayout;

class MainIM : public QWidget {
    Q_OBJECT
public:
    explicit MainIM(QWidget* parent = nullptr);
    ~MainIM() override;

    void initUserList();
    OrgTreeErrorPromptFrame* promptFrame() const { return m_prompt; }
    QWidget* listView() const { return m_list; }

public slots:
    void slotLatelyTreeSuccess();
    void slotLatelyTreeFailed();
    void slotReload();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_latelyLayout;
    OrgTreeErrorPromptFrame* m_prompt;
    QWidget* m_list = nullptr;
};
