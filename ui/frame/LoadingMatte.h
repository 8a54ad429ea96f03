#pragma once
// A dark translucent panel with a loading animation, laid by a page over itself while it waits.

#include <QWidget>

namespace Ui {
class LoadingMatte;
}
class QLabel;
class QMovie;

class LoadingMatte : public QWidget {
    Q_OBJECT
public:
    explicit LoadingMatte(QWidget* parent = nullptr);
    ~LoadingMatte() override;

    void start();
    void stop();
    bool isRunning() const;
    QLabel* textLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui::LoadingMatte* ui;
    QMovie* m_movie;
};
