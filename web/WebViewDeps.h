#pragma once
// What a web view takes from the one that makes it, one interface per need: the maker of a page
// view's request dispatcher, the attachment opener and saves, the windows the pages open, the
// source-image opener, the picture jobs, the web engine's memory release asked for before the
// heap trims the views request, and the signed-in user's stores (the task comments' drafts). Each may be
// null: the view then skips the step, or its page's requests go to a plain dispatcher that answers none. They
// stay alive for as long as the views can use them (the workplace's: until the program's event loop has
// ended); the makers of views keep them to pass on, and each view keeps only those it uses.

class AttachmentOpener;
class AttachmentSaves;
class CacheRelease;
class PageRequestDispatcherMaker;
class ResourceOpener;
class WebPictureJobs;
class UserStoreSource;
class WebWindowOpener;

struct WebViewDeps {
    PageRequestDispatcherMaker* dispatchers = nullptr;
    AttachmentOpener* attachments = nullptr;
    AttachmentSaves* saves = nullptr;
    WebWindowOpener* windows = nullptr;
    ResourceOpener* resources = nullptr;
    WebPictureJobs* pictures = nullptr;
    CacheRelease* memory = nullptr;
    UserStoreSource* stores = nullptr;
};
