#pragma once
// The one chat window as the chat manager holds it: the widget, what tells when it has closed,
// and its faces by concern. Each part of the manager uses the face of its concern; the file
// transfers use the transfer face. The manager never sees the window's class, so it can be
// tested with a recording fake.

class ChatCarrierNotifier;
class ChatCarrierRecords;
class ChatCarrierTabs;
class ChatCarrierTransfers;
class ChatCarrierUpdates;
class QWidget;

struct ChatCarrier {
    // Made without parent; the manager deletes it. Null: no window.
    QWidget* widget = nullptr;
    ChatCarrierNotifier* notifier = nullptr;
    ChatCarrierTabs* tabs = nullptr;
    ChatCarrierRecords* records = nullptr;
    ChatCarrierUpdates* updates = nullptr;
    ChatCarrierTransfers* transfers = nullptr;

    // A window that is its own faces and has a carrierNotifier().
    template <class Window> static ChatCarrier of(Window* window) {
        return {window, window->carrierNotifier(), window, window, window, window};
    }
};
