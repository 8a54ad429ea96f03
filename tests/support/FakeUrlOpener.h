#pragma once
// Records every address handed to the system's handler, for the life of the object (installed as
// the opener; the previous one comes back afterwards), and takes each one; `onOpen` sees each
// first.

#include "app/UrlOpener.h"
#include "platform/ScopedInstall.h"

#include <QList>

#include <functional>

class FakeUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        if (onOpen)
            onOpen(url);
        opened << url;
        return true;
    }

    QList<QUrl> opened;
    std::function<void(const QUrl&)> onOpen;

private:
    ScopedInstall<UrlOpener> m_installed{this};
};
