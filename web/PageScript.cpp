/*
 * Builds script calls as text and leaves running them to the caller. The function name goes in as
 * given, so it must be a plain script name; callWithJson() also expects its argument to be JSON
 * already, as compactJson() makes it.
 */
#include "web/PageScript.h"

#include <QJsonDocument>

QString PageScript::call(const QString& function, const QString& argument) {
    if (argument.isEmpty())
        return function + QStringLiteral("();");
    // The text "OK" for a function f gives f('T0s=');
    return function + QStringLiteral("('%1');").arg(QString::fromLatin1(argument.toUtf8().toBase64()));
}

QString PageScript::callWithJson(const QString& function, const QString& json) {
    if (json.isEmpty())
        return function + QStringLiteral("();");
    QString script;
    // The 3 counts "(" and ");". Each escaped separator takes five characters more, and the string
    // then grows as needed.
    script.reserve(function.size() + json.size() + 3);
    script += function;
    script += QLatin1Char('(');
    for (const QChar c : json) {
        // JSON allows these two characters raw inside a string, but before ECMAScript 2019 they
        // ended a JavaScript string literal.
        if (c.unicode() == 0x2028)
            script += QLatin1String("\\u2028");
        else if (c.unicode() == 0x2029)
            script += QLatin1String("\\u2029");
        else
            script += c;
    }
    script += QLatin1String(");");
    return script;
}

QString PageScript::compactJson(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString PageScript::compactJson(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}
