#pragma once
// The chat view's picture downloads for tests: every request is kept, with its completion for the
// test to call when it chooses, and handed to `onRequest` when that is set. `queue` goes through
// them, for the views and jobs a test makes.

#include "im/chatview/MsgImageDownloadQueue.h"
#include "im/chatview/PictureDownloads.h"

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
    MsgImageDownloadQueue queue{*this};
};
