#pragma once
// The installation's "Config.xml" (build number and version), the small XML helpers that read
// it, and the text-file reader of the style sheets.

#include <QString>

class QDomDocument;
class QDomNode;

namespace upd {

// The file read: the one QV_CONFIG_XML names, as for the client, else "Config.xml" beside the
// program; a test may name another.
QString configXmlPath();
void setConfigXmlPath(const QString& path);

// The build number as decimal text ("0" when missing or not a number).
QString readLocalBuildId();
// Sets the build number of that file (after an install), keeping the rest of it.
bool writeLocalBuildId(int build);
// The version text unchanged, empty when missing.
QString readLocalAppVersion();

bool loadXmlDocument(const QString& path, QDomDocument& doc);
bool readXmlElementText(const QString& tagName, const QDomNode& start, QString& text);
bool findXmlElementByAttribute(const QString& value, const QString& attribute, QDomNode& node);
bool saveXml(const QString& path, const QDomNode& node);

// The whole file as UTF-8 text, empty when it cannot be read.
QString readTextFile(const QString& path);

} // namespace upd
