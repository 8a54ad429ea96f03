#pragma once
// A window the client opens on its own (a profile, a task operation, the chat history): it has
// a key, can be brought to the front, and reports its end through its notifier. A class derives
// from its Qt base first and from this second; the registry that made it sets the key.

#include "ui/frame/StandaloneWindowKey.h"
#include "ui/frame/StandaloneWindowNotifier.h"

class QObject;
class QWidget;

class StandaloneWindow {
public:
    StandaloneWindow();
    virtual ~StandaloneWindow();
    StandaloneWindow(const StandaloneWindow&) = delete;
    StandaloneWindow& operator=(const StandaloneWindow&) = delete;

    StandaloneWindowKey windowKey() const { return m_key; }
    // The Qt object of the window (the widget, or the controller that opens one).
    QObject* windowObject();
    // The widget, or null for a controller.
    QWidget* windowWidget();
    StandaloneWindowNotifier* windowNotifier() { return &m_notifier; }

    // Brings the window to the front. The default restores a minimised widget (through the
    // frame's own restore where it has one), shows, activates and raises it.
    virtual void raiseWindow();

    // A minimised widget comes back through its frame's restore, else through Qt's.
    static void restoreWidget(QWidget* widget);

private:
    friend class StandaloneWindowRegistry;
    StandaloneWindowKey m_key;
    StandaloneWindowNotifier m_notifier;
};
