#pragma once
// What the mail data, the mail client, the standalone windows' manager and the operate panel give
// the tables of their neighbours (the push manager, the chat pages, the contacts hub and the web
// views). It sits at the root because most of these fills reach a
// folder above the one that serves them; each goes once the table it fills goes.
// installNeighbourHooks() calls these once.

void fillFromMailData();
void fillFromMailClient();
// The standalone windows' manager and the requests it starts (fills every member, filled or not).
void fillFromPages();
// The authorities and the operate panel (fills every member, filled or not).
void fillFromPanel();
