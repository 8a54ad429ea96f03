#pragma once
// Fetches the remote pictures of a message HTML into the user's image cache. Here: the link
// decoration applied to fetched HTML outside its picture tags.

#include <QObject>
#include <QString>

class MsgShotImgDownload : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The whole HTML, picture tags untouched, the text between them decorated.
    static QString decorateLinks(const QString& html);
    // Addresses as links calling "jsobject.linksMouseClicked(href)", the rest to decorateTaskIds.
    static QString decorateUrls(const QString& text);
    // Task numbers as spans calling "jsobject.openTaskDetail(title)".
    static QString decorateTaskIds(const QString& text);
};
