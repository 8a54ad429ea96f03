#pragma once
// Gives the neighbours of the mail data their services: the mail sync manager its page request
// and store, the push manager the names of external contacts, the staff selection its reads of
// the contact store (the external contacts of the pickers and address editors). Called once at
// start-up, before any of them runs.

void installMailDataHooks();
