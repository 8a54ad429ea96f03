/*
 * Sorts files by the last suffix of their name into those the desktop may open and the rest, for
 * which the containing folder is opened instead.
 */
#include "web/AttachmentOpenTypes.h"

#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include "app/FileLogger.h"
#include "app/UrlOpener.h"

namespace {
// Takes the text after the last dot, so "a.pdf.desktop" gives "desktop" and is not taken for a
// document.
QString suffixOf(const QString& fileName) { return QFileInfo(fileName).suffix().toLower(); }

const QSet<QString>& pictureTypes() {
    static const QSet<QString> types{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp"),
                                     QStringLiteral("tif"), QStringLiteral("tiff")};
    return types;
}
} // namespace

bool AttachmentOpenTypes::opensDirectly(const QString& fileName) {
    static const QSet<QString> documents{
        QStringLiteral("txt"), QStringLiteral("pdf"),  QStringLiteral("doc"), QStringLiteral("docx"),
        QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ppt"), QStringLiteral("pptx"),
        QStringLiteral("wps"), QStringLiteral("et"),   QStringLiteral("dps"), QStringLiteral("odt"),
        QStringLiteral("ods"), QStringLiteral("odp"),  QStringLiteral("rtf"), QStringLiteral("csv")};
    const QString suffix = suffixOf(fileName);
    // A suffix must be listed in lower case to match; one added to pictureTypes() counts for both
    // tests.
    return documents.contains(suffix) || pictureTypes().contains(suffix);
}

bool AttachmentOpenTypes::isPictureType(const QString& fileName) {
    return pictureTypes().contains(suffixOf(fileName));
}

void AttachmentOpenTypes::showFolderOf(const QString& path) {
    qvLog(LogName::Info)->print(3, "[Attachment] a file of another type: its folder is shown");
    // The path is made absolute first, because a file URL needs a full folder path.
    UrlOpener::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
