#pragma once
// Gives the push manager the names of external contacts from the mail contact store. Called
// once at start-up, before it runs.

void installMailDataHooks();
