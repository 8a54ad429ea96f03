#pragma once
#include <QString>

// Text of a child element of the root of "Config.xml" in the program folder; empty when the
// file or the element is missing.
QString readConfigXmlElement(const QString& element);
// The program folder holding "Config.xml" (the running program's own folder).
QString configXmlPath();
