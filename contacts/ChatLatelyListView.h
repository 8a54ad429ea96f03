#pragma once
// The recent conversations inside chat windows; choosing an entry switches the window to it. A
// new top entry is selected when the message asks for it; when the current conversation goes,
// the window switches to the one now at the top.

#include "contacts/Im_LatelyListView.h"

class ChatLatelyListView : public Im_LatelyListView {
    Q_OBJECT
public:
    explicit ChatLatelyListView(QWidget* parent = nullptr);

public slots:
    void on_userMoveToFrist(LatelyListNode* node, int index, bool markSelect);
    void on_itemInsertToFrist(bool markSelect);
    void on_itemRemove(int row);
};
