#pragma once
// What a web view takes from the one that makes it: the services of the folders built on the
// views and the maker of a page view's request dispatcher. Either may be null: the view then
// skips the step, or its page's requests go to a plain dispatcher that answers none. Both stay
// alive for as long as the views can use them (the workplace's: until the program's event loop
// has ended); the makers of views keep them to pass on.

class PageRequestDispatcherMaker;
class WebViewServices;

struct WebViewDeps {
    WebViewServices* services = nullptr;
    PageRequestDispatcherMaker* dispatchers = nullptr;
};
