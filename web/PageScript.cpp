#include "web/PageScript.h"

#include <QJsonDocument>

QString PageScript::call(const QString& function, const QString& argument)
{
    if (argument.isEmpty())
        return function + QStringLiteral("();");
    return function + QStringLiteral("('%1');").arg(QString::fromLatin1(argument.toUtf8().toBase64()));
}

QString PageScript::compactJson(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString PageScript::compactJson(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}
