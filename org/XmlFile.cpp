#include "org/XmlFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

bool loadXmlDocument(const QString& path, QDomDocument& doc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const bool ok = doc.setContent(&file, false);
    file.close();
    return ok;
}

bool saveXmlDocument(const QString& path, const QDomDocument& doc) {
    // Through a save file: a crash or a full disk half-way must not leave the groups truncated.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    // UTF-8 unless the document's declaration names another encoding, which save() then uses.
    out.setCodec("UTF-8");
    doc.save(out, 4);
    out.flush();
    if (out.status() != QTextStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool readXmlElementText(const QString& tag, QDomNode& node, QString& text) {
    for (; !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || node.toElement().tagName() != tag)
            continue;
        const QDomNode child = node.firstChild();
        if (child.isText()) {
            text = child.toText().data();
            return true;
        }
    }
    return false;
}

bool findElementByAttribute(const QString& value, const QString& name, QDomNode& node) {
    for (; !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.toElement().attribute(name) == value)
            return true;
    }
    return false;
}
