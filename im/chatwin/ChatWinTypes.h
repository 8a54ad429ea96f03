#pragma once
// Codes of the chat window's own signals.

#include <QMetaType>

// The action-bar switch and the list page it shows.
enum ImChat_ActBarType : int {
    ACTBAR_CONTACTS = 0,
    ACTBAR_GROUPS = 1,
    ACTBAR_LATELY = 2,
    ACTBAR_ORG = 3,
};
Q_DECLARE_METATYPE(ImChat_ActBarType)
