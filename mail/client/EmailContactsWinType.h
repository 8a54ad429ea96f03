#pragma once
// The two uses of the address book window.

enum EmailContactsWinType {
    EmailContactsManageWin = 0, // opened from the mail pages: contacts are kept here
    EmailContactsFindWin = 1,   // choosing recipients: rows carry check marks
};
