#pragma once
// What every view of a conversation's transcript is given from above, and what the chat window,
// its pages and the history window pass down to the views they make: the web views' services,
// the names the transcript shows, where its pictures are fetched, the signed-in user's stores and
// where its menu's and bridge's steps go. Everything it refers to outlives the views.

#include "web/WebViewDeps.h"

class ChatMenuOps;
class DirectoryLookup;
class MsgImageDownloadQueue;
class UserStoreSource;

struct ChatViewContext {
    WebViewDeps webViews;
    DirectoryLookup& directory;
    MsgImageDownloadQueue& pictures;
    // The records read and written by the transcripts, pages and windows made with it.
    UserStoreSource& stores;
    // Null: the menu's and the bridge's steps are logged and skipped.
    ChatMenuOps* menuOps = nullptr;
};
