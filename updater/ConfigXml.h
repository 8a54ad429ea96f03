#pragma once
// The installation's "Config.xml" (build number and version), the small XML helpers that read
// it, and the text-file reader of the style sheets.

#include <QString>

class QDomDocument;
class QDomNode;

namespace upd {

// The file read: "Config.xml" beside the program unless a test names another.
QString configXmlPath();
void setConfigXmlPath(const QString& path);

// The build number as decimal text ("0" when missing or not a number).
QString readLocalBuildId();
// The version text unchanged, empty when missing.
QString readLocalAppVersion();

bool loadXmlDocument(const QString& path, QDomDocument& doc);
bool readXmlElementText(const QString& tagName, const QDomNode& start, QString& text);
bool findXmlElementByAttribute(const QString& value, const QString& attribute, QDomNode& node);
bool saveXml(const QString& path, const QDomNode& node);

// The whole file as UTF-8 text, empty when it cannot be read.
QString readTextFile(const QString& path);

} // namespace upd
