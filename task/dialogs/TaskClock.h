#pragma once
// The wall clock of the task dialogs. Proposals (today at 18:00, this Friday, the end of the
// quarter) and checks (an end in the past) read it here, so tests can fix the moment.

#include <QDate>
#include <QDateTime>

#include <functional>

class TaskClock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Replaces the clock until the guard goes; guards nest.
    class Override {
    public:
        explicit Override(const QDateTime& fixed);
        explicit Override(std::function<QDateTime()> clock);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;
        // Moves the fixed moment (a clock given as a function is replaced by the moment).
        void set(const QDateTime& fixed);

    private:
        std::function<QDateTime()> m_previous;
    };

private:
    static std::function<QDateTime()>& clock();
};
