#pragma once
// What the web views need from the folders above them, for tests: one object behind every
// interface a view is given (deps()). Every call is noted as its name and arguments; the picture
// jobs keep their completions for the test to run, unless `passHtmlThrough` answers the HTML jobs
// at once with the HTML unchanged. The web engine's release is `memory` (none unless a test gives
// one).

#include "transfer/AttachmentOpener.h"
#include "web/AttachmentSaves.h"
#include "web/ResourceOpener.h"
#include "web/WebPictureJobs.h"
#include "web/WebViewDeps.h"
#include "web/WebWindowOpener.h"

#include <QList>
#include <QStringList>

class FakeWebViewServices : public AttachmentOpener,
                            public AttachmentSaves,
                            public WebWindowOpener,
                            public ResourceOpener,
                            public WebPictureJobs {
public:
    struct Call {
        QString what;
        QStringList args;
    };
    struct ImageSave {
        QString url;
        QString path;
        std::function<void(bool ok)> done;
    };

    QList<Call> calls;
    QStringList uploadedPaths;
    QList<std::function<void(bool ok, const QString& url)>> imageJobs;
    QList<std::function<void(const QString& html)>> downloadJobs;
    QList<std::function<void(bool ok, const QString& html)>> uploadJobs;
    QList<ImageSave> imageSaves;
    bool passHtmlThrough = false;
    CacheRelease* memory = nullptr;

    // Every need given by this fake, the page views' dispatchers made by `dispatchers`.
    WebViewDeps deps(PageRequestDispatcherMaker* dispatchers = nullptr) {
        return {dispatchers, this, this, this, this, this, memory};
    }

    void clear() {
        calls.clear();
        uploadedPaths.clear();
        imageJobs.clear();
        downloadJobs.clear();
        uploadJobs.clear();
        imageSaves.clear();
    }

    void openAttachment(const QString& url, const QString& fileId, const QString& name, qint64 size,
                        int module) override {
        calls.append(
            {QStringLiteral("open"), {url, fileId, name, QString::number(size), QString::number(module)}});
    }
    void saveAttachmentAs(const QString& url, const QString& fileId, const QString& name, qint64 size,
                          int module) override {
        calls.append(
            {QStringLiteral("save"), {url, fileId, name, QString::number(size), QString::number(module)}});
    }
    // Noted as the module, then each item's id, name, size and address.
    void saveAttachmentsTo(const QList<AttachSaveItem>& items, int module) override {
        QStringList args{QString::number(module)};
        for (const AttachSaveItem& a : items)
            args << a.fileId << a.fileName << QString::number(a.fileSize) << a.url;
        calls.append({QStringLiteral("saveTo"), args});
    }
    void showCreateNewTask(int origin) override {
        calls.append({QStringLiteral("newTask"), {QString::number(origin)}});
    }
    void showCreatePost(int kind) override {
        calls.append({QStringLiteral("post"), {QString::number(kind)}});
    }
    void showCreateColleagueCircle(int kind) override {
        calls.append({QStringLiteral("circle"), {QString::number(kind)}});
    }
    void openResource(const QString& url) override { calls.append({QStringLiteral("resource"), {url}}); }
    void uploadImage(const QString& localPath,
                     std::function<void(bool ok, const QString& url)> done) override {
        calls.append({QStringLiteral("uploadImage"), {localPath}});
        uploadedPaths << localPath;
        imageJobs << std::move(done);
    }
    void downloadHtmlImages(const QString& html, std::function<void(const QString& html)> done) override {
        calls.append({QStringLiteral("downloadHtmlImages"), {html}});
        if (passHtmlThrough)
            done(html);
        else
            downloadJobs << std::move(done);
    }
    void uploadHtmlImages(const QString& html,
                          std::function<void(bool ok, const QString& html)> done) override {
        calls.append({QStringLiteral("uploadHtmlImages"), {html}});
        if (passHtmlThrough)
            done(true, html);
        else
            uploadJobs << std::move(done);
    }
    void downloadImage(const QString& url, const QString& path, std::function<void(bool ok)> done) override {
        calls.append({QStringLiteral("downloadImage"), {url, path}});
        imageSaves.append({url, path, std::move(done)});
    }
};
