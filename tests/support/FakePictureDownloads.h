#pragma once
// The chat view's picture downloads for tests, for the life of the object (installed as the one
// the chat view uses; the previous one comes back afterwards): every request is kept, with its
// completion for the test to call when it chooses, and handed to `onRequest` when that is set.

#include "im/chatview/PictureDownloads.h"
#include "platform/ScopedInstall.h"

#include <QList>
#include <QString>

class FakePictureDownloads : public PictureDownloads {
public:
    struct Request {
        QString url;
        QString localPath;
        Done done;
    };

    void download(const QString& url, const QString& localPath, Done done) override {
        requests.append(Request{url, localPath, std::move(done)});
        if (onRequest)
            onRequest(requests.last());
    }
    int stallMs() const override { return stall; }

    QList<Request> requests;
    std::function<void(const Request&)> onRequest;
    int stall = 20000;

private:
    ScopedInstall<PictureDownloads> m_installed{this};
};
