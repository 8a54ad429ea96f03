#pragma once
// Registers the maker of every standalone window kind, from the subsystems that own the
// windows, with the registry of the standalone windows' manager: the profiles' and the post
// editors' with registerProfileAndPostWindowMakers, all others' with
// registerStandaloneWindowMakers.

#include "web/WebViewDeps.h"

class ChatMenuOps;
class DirectoryLookup;
class HistoryOps;
class IconDownloads;
class MsgImageDownloadQueue;
class SessionSyncs;
class StandaloneWindowRegistry;
class UserStoreSource;

// `history` (may be null), `directory` (where their names are read), `pictures` and `menuOps`
// (their transcripts' menu steps, may be null) are given to the history windows, `webViews` to
// the windows' web views, `syncs` to the task windows that start the task sync, `stores` to the
// task windows that read and write the task store and to the history windows; all outlive the
// registry.
void registerStandaloneWindowMakers(StandaloneWindowRegistry& registry, const WebViewDeps& webViews,
                                    DirectoryLookup& directory, MsgImageDownloadQueue& pictures,
                                    ChatMenuOps* menuOps, const SessionSyncs& syncs, UserStoreSource& stores,
                                    HistoryOps* history = nullptr);
// The user's profile, the head image editor, the person cards and the post editors read the
// user's stores from `stores`; `icons` (may be null) is given to the profile and the person cards,
// which queue uncached head icons in it, `webViews` to the editors' web views; all outlive the
// registry.
void registerProfileAndPostWindowMakers(StandaloneWindowRegistry& registry, const WebViewDeps& webViews,
                                        UserStoreSource& stores, IconDownloads* icons);
