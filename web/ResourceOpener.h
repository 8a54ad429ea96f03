#pragma once
// Where the web views open a page's source image: a local copy at once, else after a download.

#include <QString>

class ResourceOpener {
public:
    virtual ~ResourceOpener() = default;

    virtual void openResource(const QString& url) = 0;
};
