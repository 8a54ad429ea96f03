#pragma once
// The files the demo chat history names (pictures, voice messages, an offline file), served to
// signed-in users under "demo/chatfiles/<file id>/<name>". The bytes are made in code when first
// asked for and stay the same for the whole run, so the sizes the messages carry hold.

#include <QByteArray>
#include <QList>
#include <QString>

#include "tests/support/localservice/LocalDemoService.h"

class DemoChatFiles {
public:
    struct File {
        QString id;
        QString name;
        QByteArray data;
        int duration = 0; // seconds, for voice files
    };

    static DemoEndpoint install();

    // Every file the history names.
    static const QList<File>& files();
    // The file of that id; nullptr when there is none.
    static const File* find(const QString& id);
    // The address of a file on the service at `baseUrl`.
    static QString url(const QString& baseUrl, const File& file);

    // The bytes themselves: a picture of `width` x `height` in a tint, and a spoken-sounding
    // mono 16-bit PCM wave of `seconds`.
    static QByteArray picture(int width, int height, unsigned tint, int bars);
    static QByteArray voice(int seconds, int pitch);

    static bool handle(const HttpTestRequest& req, HttpTestReply& out);
};
