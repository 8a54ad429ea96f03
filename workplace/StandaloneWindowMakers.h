#pragma once
// Registers the maker of every standalone window kind, from the subsystems that own the
// windows, with the registry of the standalone windows' manager.

class HistoryOps;
class StandaloneWindowRegistry;

// `history` (may be null) is given to the history windows and outlives the registry.
void registerStandaloneWindowMakers(StandaloneWindowRegistry& registry, HistoryOps* history = nullptr);
