#pragma once
// How native code calls a page function: the argument travels as standard Base64 of its UTF-8
// bytes, so no text can break out of the script's quotes.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class PageScript {
public:
    // "name();" for an empty argument, else "name('<base64>');".
    static QString call(const QString& function, const QString& argument);
    // "name(<json>);": compact JSON of QJsonDocument is a JavaScript literal once the two line
    // separators are escaped, and the page gets it without decoding a large Base64 text twice.
    static QString callWithJson(const QString& function, const QString& json);
    static QString compactJson(const QJsonObject& object);
    static QString compactJson(const QJsonArray& array);
};
