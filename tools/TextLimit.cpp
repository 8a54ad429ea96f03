#include "tools/TextLimit.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>

bool limitTextEdit(QTextEdit* edit, int limit) {
    const QString text = edit->toPlainText();
    const int over = text.size() - limit;
    if (over <= 0)
        return false;
    const int cursor = edit->textCursor().position();
    QString kept;
    int place = 0;
    if (cursor >= over) {
        place = cursor - over;
        kept = text.left(place) + text.mid(cursor);
    } else {
        kept = text.left(limit);
        place = qMin(cursor, limit);
    }
    edit->setPlainText(kept);
    QTextCursor c = edit->textCursor();
    c.setPosition(qMin(place, kept.size()));
    edit->setTextCursor(c);
    return true;
}
