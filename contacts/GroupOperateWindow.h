#pragma once
// What the discussion-group controller needs of its editor window: the name field, the chosen
// members, showing and hiding, and the two outcomes. Kept apart from the widget so that the
// controller can be driven without one.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class GroupOperateWindow {
public:
    virtual ~GroupOperateWindow() = default;

    virtual QString nameText() const = 0;
    // Ids of the chosen members in the order they were chosen.
    virtual QStringList chosenIds() const = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // Parent of the error boxes (may be null).
    virtual QWidget* widget() = 0;
    virtual void releaseLater() = 0;

    void setOutcomes(std::function<void()> started, std::function<void()> canceled) {
        m_started = std::move(started);
        m_canceled = std::move(canceled);
    }

protected:
    void reportStarted() {
        if (m_started)
            m_started();
    }
    void reportCanceled() {
        if (m_canceled)
            m_canceled();
    }

private:
    std::function<void()> m_started;
    std::function<void()> m_canceled;
};
