#pragma once
// The white overlay with a loading animation that a web-application view lays over its page
// while the page loads. Its owner sizes, shows and animates it.

#include <QWidget>

class QLabel;
class QMovie;

class WebLoading : public QWidget {
    Q_OBJECT
public:
    explicit WebLoading(QWidget* parent = nullptr);

    void start();
    void stop();
    QMovie* movie() const { return m_movie; }

private:
    QLabel* m_loadingLabel = nullptr;
    QMovie* m_movie = nullptr;
};
