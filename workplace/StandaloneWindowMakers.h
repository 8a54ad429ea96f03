#pragma once
// Registers the maker of every standalone window kind, from the subsystems that own the
// windows, with the registry of the standalone windows' manager.

class HistoryOps;
class IconDownloads;
class MsgImageDownloadQueue;
class StandaloneWindowRegistry;

// `pictures` and `history` (may be null) are given to the history windows, `icons` (may be null)
// to the profile and the person cards, which queue uncached head icons in it; all outlive the
// registry.
void registerStandaloneWindowMakers(StandaloneWindowRegistry& registry, MsgImageDownloadQueue& pictures,
                                    HistoryOps* history = nullptr, IconDownloads* icons = nullptr);
