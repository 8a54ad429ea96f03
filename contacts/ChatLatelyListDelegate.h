#pragma once
// A recent conversation in the chat windows' list: the main list's row in the chat windows'
// colours and a tighter layout (smaller margins, the delete icon at the left edge).

#include "contacts/Im_LatelyListDelegate.h"

class ChatLatelyListDelegate : public Im_LatelyListDelegate {
    Q_OBJECT
public:
    explicit ChatLatelyListDelegate(QObject* parent = nullptr);

    static Look chatLook();
};
