#pragma once
// What every view of a conversation's transcript is given from above, and what the chat window,
// its pages and the history window pass down to the views they make: the web views' services,
// the names the transcript shows, where its pictures are fetched and where its menu's and
// bridge's steps go. Everything it refers to outlives the views.

#include "web/WebViewDeps.h"

class ChatMenuOps;
class DirectoryLookup;
class MsgImageDownloadQueue;

struct ChatViewContext {
    WebViewDeps webViews;
    DirectoryLookup& directory;
    MsgImageDownloadQueue& pictures;
    // Null: the menu's and the bridge's steps are logged and skipped.
    ChatMenuOps* menuOps = nullptr;
};
