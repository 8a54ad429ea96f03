#pragma once
// Registers the maker of every standalone window kind, from the subsystems that own the
// windows, with the registry of the standalone windows' manager.

class DirectoryLookup;
class HistoryOps;
class StandaloneWindowRegistry;

// `history` (may be null) and `directory` (where their names are read) are given to the history
// windows and outlive the registry.
void registerStandaloneWindowMakers(StandaloneWindowRegistry& registry, DirectoryLookup& directory,
                                    HistoryOps* history = nullptr);
