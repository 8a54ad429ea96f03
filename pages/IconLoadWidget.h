#pragma once
// An 18 x 18 loading mark of six frames, one every 100 ms, shown on a navigation item while its
// data is being synchronised.

#include <QWidget>

class QLabel;
class QTimer;

class IconLoadWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 100;

    explicit IconLoadWidget(QWidget* parent = nullptr);
    ~IconLoadWidget() override;

    void start();
    void stop();
    // 1 to 6.
    int currentFrame() const { return m_frame; }
    QLabel* imageLabel() const { return m_label; }
    QTimer* timer() const { return m_timer; }
    static QString frameStyle(int frame);

public slots:
    void changePicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(int frame);

    QLabel* m_label;
    QTimer* m_timer;
    int m_counter = 0;
    int m_frame = 1;
};
