#pragma once
// General functions for XML files kept as DOM documents.

#include <QDomDocument>
#include <QDomNode>
#include <QString>

// Reads and parses the file (no namespace processing); false when it cannot be opened or is not
// well-formed.
bool loadXmlDocument(const QString& path, QDomDocument& doc);
// Writes the document with an indentation of 4 in the encoding its declaration names (UTF-8
// when none). The file is replaced whole only once the new content is written: on any failure
// it keeps its former content.
bool saveXmlDocument(const QString& path, const QDomDocument& doc);
// From `node` through its following siblings: the first element named `tag` whose first child is
// text gives `text`, and `node` is left on it. Otherwise `node` ends null and `text` is unchanged.
bool readXmlElementText(const QString& tag, QDomNode& node, QString& text);
// From `node` through its following siblings: the first element whose attribute `name` (empty
// when absent) equals `value`; `node` is left on it, or ends null.
bool findElementByAttribute(const QString& value, const QString& name, QDomNode& node);
