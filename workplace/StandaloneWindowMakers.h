#pragma once
// Registers the maker of every standalone window kind, from the subsystems that own the
// windows, with the registry of the standalone windows' manager.

#include "web/WebViewDeps.h"

class HistoryOps;
class StandaloneWindowRegistry;

// `history` (may be null) is given to the history windows, `webViews` to the windows' web views;
// both outlive the registry.
void registerStandaloneWindowMakers(StandaloneWindowRegistry& registry, const WebViewDeps& webViews,
                                    HistoryOps* history = nullptr);
