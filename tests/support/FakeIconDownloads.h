#pragma once
// The icon downloads the readers queue, recorded instead of fetched: give it to the reader. Each
// line is "head <id> <url> <path>" or "logo <id> <url> <path>"; the head pictures' files are also
// kept as given.

#include "login/IconDownloads.h"
#include "login/PhotoPath.h"

#include <QList>

#include <QString>
#include <QStringList>

class FakeIconDownloads : public IconDownloads {
public:
    void queueUserHead(const QString& userId, const QString& url, const PhotoPath& file) override {
        lines << QStringLiteral("head %1 %2 %3").arg(userId, url, file.path());
        heads << file;
    }
    void queueCompanyLogo(const QString& companyId, const QString& url, const QString& savePath) override {
        lines << QStringLiteral("logo %1 %2 %3").arg(companyId, url, savePath);
    }

    QStringList lines;
    QList<PhotoPath> heads;
};
