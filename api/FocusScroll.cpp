/*
 * Turns the list position into compact JSON and back; the pointer overload goes through the
 * reference one, so both decode alike.
 */
#include "api/FocusScroll.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "api/JsonValues.h"

QString makeFocusScroll(const QString& focus, int scroll) {
    QJsonObject o;
    o.insert(QStringLiteral("focus"), focus);
    o.insert(QStringLiteral("scroll"), scroll);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void parseFocusScroll(const QString& text, QString& focus, int& scroll) {
    const QJsonObject o = JsonValue::replyObject(text.toUtf8());
    focus = JsonValue::text(o.value(QStringLiteral("focus")));
    scroll = JsonValue::wholeNumber(o.value(QStringLiteral("scroll")));
}

void parseFocusScroll(const QString& text, QString* focus, int* scroll) {
    // Parsed into locals first, so a caller can pass null for the value it doesn't need.
    QString f;
    int s = 0;
    parseFocusScroll(text, f, s);
    if (focus)
        *focus = f;
    if (scroll)
        *scroll = s;
}
