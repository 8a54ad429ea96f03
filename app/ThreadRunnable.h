#pragma once
#include <QRunnable>

#include <functional>

// A pool job that owns one callable; the pool deletes it after it ran.
class ThreadRunnable : public QRunnable {
public:
    explicit ThreadRunnable(std::function<void()> fn);
    void run() override;

private:
    std::function<void()> m_fn;
};
