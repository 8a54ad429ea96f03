/*
 * Looks up single settings by parsing the XML file afresh on each call, so an edit shows at the
 * next read.
 */
#include "app/ConfigXml.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>

QString configXmlPath() {
    const QByteArray env = qgetenv("QV_CONFIG_XML");
    // A non-empty variable replaces the whole file path, not just the folder.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Config.xml");
}

QString readConfigXmlElement(const QString& element) {
    QFile f(configXmlPath());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QDomDocument doc;
    if (!doc.setContent(&f))
        return QString();
    const QDomElement e = doc.documentElement().firstChildElement(element);
    return e.isNull() ? QString() : e.text();
}
