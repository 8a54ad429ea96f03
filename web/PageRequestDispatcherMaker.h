#pragma once
// Makes the request dispatcher of a work or task page view. The views are made everywhere, so
// the program's root installs the one maker at start-up; while none is installed a view gets a
// plain PageRequestDispatcher, which answers no request.

class QObject;
class PageRequestDispatcher;

class PageRequestDispatcherMaker {
public:
    virtual ~PageRequestDispatcherMaker() = default;

    virtual PageRequestDispatcher* make(QObject* parent) = 0;

    // The installed maker's dispatcher, else a plain one; `parent` may be null.
    static PageRequestDispatcher* makeDispatcher(QObject* parent);
    // The installed maker, or null.
    static PageRequestDispatcherMaker* current();
    // Installs `maker` (null: none) and hands back the one it replaces.
    static PageRequestDispatcherMaker* install(PageRequestDispatcherMaker* maker);
};
