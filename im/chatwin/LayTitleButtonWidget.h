#pragma once
// Minimise, maximise/restore and close buttons floating over the chat window's top right corner
// (the frame's own title bar is hidden there).

#include <QWidget>

class QPushButton;

class LayTitleButtonWidget : public QWidget {
    Q_OBJECT
public:
    explicit LayTitleButtonWidget(QWidget* parent = nullptr);
    ~LayTitleButtonWidget() override;

    void showMaxLook();
    void showRestoreLook();
    bool maxLook() const { return m_maxLook; }
    QPushButton* maxReduceButton() const { return m_maxreduce; }

signals:
    void sigMinWindow();
    void sigMaxWindow();
    void sigCloseWindow();

public slots:
    void on_minbtn_clicked();
    void on_maxreducebtn_clicked();
    void on_closebtn_clicked();

private:
    QPushButton* m_min = nullptr;
    QPushButton* m_maxreduce = nullptr;
    QPushButton* m_close = nullptr;
    bool m_maxLook = false;
};
