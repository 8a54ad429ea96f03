#pragma once
// What the mail data and the mail client give the push manager's table: the sender's nickname of a
// mail notice and the opening of a mail. It sits at the root because the push manager builds below
// the mail client; it goes once that table goes. installNeighbourHooks() calls these once.

void fillFromMailData();
void fillFromMailClient();
