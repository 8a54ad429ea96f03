#include "task/dialogs/TaskClock.h"

std::function<QDateTime()>& TaskClock::clock() {
    static std::function<QDateTime()> c;
    return c;
}

QDateTime TaskClock::now() {
    const auto& c = clock();
    return c ? c() : QDateTime::currentDateTime();
}

TaskClock::Override::Override(const QDateTime& fixed) : m_previous(clock()) {
    clock() = [fixed] { return fixed; };
}

TaskClock::Override::Override(std::function<QDateTime()> c) : m_previous(clock()) { clock() = std::move(c); }

TaskClock::Override::~Override() { clock() = m_previous; }

void TaskClock::Override::set(const QDateTime& fixed) {
    clock() = [fixed] { return fixed; };
}
