#pragma once
// Makes the request dispatcher of a work or task page view. The program's root makes the one
// maker and its views' makers pass it down (WebViewDeps); a view given none gets a plain
// PageRequestDispatcher, which answers no request.

class QObject;
class PageRequestDispatcher;

class PageRequestDispatcherMaker {
public:
    virtual ~PageRequestDispatcherMaker() = default;

    virtual PageRequestDispatcher* make(QObject* parent) = 0;

    // `maker`'s dispatcher, else (null) a plain one; `parent` may be null.
    static PageRequestDispatcher* makeDispatcher(PageRequestDispatcherMaker* maker, QObject* parent);
};
