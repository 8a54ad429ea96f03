#include "pages/AttachmentOpenTypes.h"

#include <QFileInfo>
#include <QSet>

bool AttachmentOpenTypes::opensDirectly(const QString& fileName) {
    static const QSet<QString> types{
        // documents
        QStringLiteral("txt"), QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"),
        QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ppt"), QStringLiteral("pptx"),
        QStringLiteral("wps"), QStringLiteral("et"), QStringLiteral("dps"), QStringLiteral("odt"),
        QStringLiteral("ods"), QStringLiteral("odp"), QStringLiteral("rtf"), QStringLiteral("csv"),
        // pictures
        QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
        QStringLiteral("bmp"), QStringLiteral("webp"), QStringLiteral("tif"), QStringLiteral("tiff")};
    return types.contains(QFileInfo(fileName).suffix().toLower());
}
