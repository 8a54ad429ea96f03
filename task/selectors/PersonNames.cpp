/*
 * Cuts typed text into names and reports the ones that could not be settled. Blanks stay inside a
 * part here, so "Li Wei, Bo" gives "Li Wei" and "Bo".
 */
#include "task/selectors/PersonNames.h"

#include "ui/frame/MessageBoxes.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace PersonNames {

QStringList partsOf(const QString& text) {
    QStringList parts;
    QString part;
    for (int i = 0; i <= text.size(); ++i) {
        // A ";" supplied past the end closes the last part.
        const QChar c = i < text.size() ? text.at(i) : QLatin1Char(';');
        if (c == QLatin1Char(';') || c == QChar(0xFF1B) || c == QLatin1Char(',') || c == QChar(0xFF0C)) {
            part = part.trimmed();
            if (!part.isEmpty())
                parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

QString unsettledText(const QString& part, int count) {
    // Any count but 0 gets the text for several people, so 1 must not be passed.
    return (count == 0 ? QCoreApplication::translate("UserListEditBox", "没有找到“%1”，请从列表中选择人员。")
                       : QCoreApplication::translate("UserListEditBox", "“%1”对应多位人员，请从列表中选择。"))
        .arg(part);
}

void tellUnsettled(QWidget* parent, const QString& title, const QString& told, QLineEdit* field) {
    execOkBoxForObject(parent, title, told, 1);
    // Without a field the message is all.
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace PersonNames
