#pragma once
// The server calls of the culture-wish and feedback dialogs, which belong to the posts and
// actions subsystem. Its start-up installs them; while one is empty the dialog's request never
// answers and the step is logged. Tests install fakes.
//
// Each starter returns the object doing the request (its owner deletes it, which abandons the
// request: `done` is then never called) and calls `done` once on the main thread.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct CultureWishItem {
    QString uuid;
    QString content;
    QString speakerName;
    QString jobName;
};

struct ToolsHooks {
    // The stored culture wishes; result 0 is success.
    std::function<QObject*(std::function<void(int result, const QList<CultureWishItem>& wishes)> done)>
        fetchCultureWishes;
    // Publishes a wish (content, speaker name, job name); result 0 is success.
    std::function<QObject*(const QString& content, const QString& speakerName, const QString& jobName,
                           std::function<void(int result)> done)>
        publishCultureWish;
    // Sends a feedback text (the editor's HTML); result 0 is success.
    std::function<QObject*(const QString& content, std::function<void(int result)> done)> sendAdvice;

    // The members nobody filled, by name (a defaulted member is no gap).
    QStringList emptyHooks() const;
    static ToolsHooks& instance();
    // Logs the operation that an empty hook skipped.
    static void logMissing(const char* hook);
};
