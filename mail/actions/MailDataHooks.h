#pragma once
// Gives the neighbours of the mail data their services: the mail sync manager its page request
// and store, the push manager the names of external contacts. Called once at start-up, before
// any of them runs.

void installMailDataHooks();
