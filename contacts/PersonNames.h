#pragma once
// How typed text names a person, for every field in which one is chosen: text names the people
// whose whole name, short id, pinyin or initials it is, and when there are none, those the
// completion offers for it (a part of one of these). A typed part that names exactly one person
// stands for that person; any other is told to the user, who picks from the list.
//
// A person is any record with the members id, simpleId, name, pinyin and pinyinInitials.

#include <QCoreApplication>
#include <QLineEdit>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class Im_UserItemData;

// One colleague as typed text is matched against.
struct UserCompletionInfo {
    QString id;
    QString simpleId;
    QString name;
    QString pinyin;
    QString pinyinInitials;
    QString email;
};

namespace PersonNames {

// The colleagues of a user map, by id.
QMap<QString, UserCompletionInfo> peopleOf(const QMap<QString, Im_UserItemData*>& users);

template <class Person> bool offers(const Person& p, const QString& text) {
    return p.name.contains(text) || p.pinyin.contains(text) || p.pinyinInitials.contains(text) ||
           p.simpleId.contains(text);
}

template <class Person> bool names(const Person& p, const QString& text) {
    return p.name == text || p.simpleId == text || p.pinyin == text || p.pinyinInitials == text;
}

// The ids of the people `text` names, in the order of `people` (any range of persons).
template <class People> QStringList idsNamedBy(const People& people, const QString& text) {
    QStringList named;
    QStringList offered;
    for (const auto& p : people) {
        if (names(p, text))
            named << p.id;
        else if (named.isEmpty() && offers(p, text))
            offered << p.id;
    }
    return named.isEmpty() ? offered : named;
}

// The trimmed, non-empty parts of a field's text between ";" "；" "," "，".
QStringList partsOf(const QString& text);

// What the user is told of a typed part that names `count` people, none or several.
QString unsettledText(const QString& part, int count);

// Each of `parts` that names exactly one of `people` goes to `take` with that id, in order; the
// others are returned, and what to tell of each is appended to `told`.
template <class People>
QStringList settleParts(const People& people, const QStringList& parts,
                        const std::function<void(const QString& id)>& take, QStringList& told) {
    QStringList left;
    for (const QString& part : parts) {
        const QStringList ids = idsNamedBy(people, part);
        if (ids.size() == 1) {
            take(ids.first());
            continue;
        }
        left << part;
        told << unsettledText(part, ids.size());
    }
    return left;
}

// Shows `told` in a box titled `title` over `parent`; then `field` takes the focus with its text
// selected, so that the user sees what to pick.
void tellUnsettled(QWidget* parent, const QString& title, const QString& told, QLineEdit* field);

// The text of `field`, a search in which a person is picked, as its window takes it at OK: each
// part that names exactly one of `people` goes to `take`, the others stay in the field, and the
// field's list of matches, `popup`, is hidden. False when some stayed: they are told in a box
// titled "提示" over `parent`, and the OK stops.
template <class People>
bool settleField(QLineEdit* field, const People& people, const std::function<void(const QString& id)>& take,
                 QWidget* popup, QWidget* parent) {
    const QStringList parts = field ? partsOf(field->text()) : QStringList();
    if (parts.isEmpty())
        return true;
    QStringList told;
    const QStringList left = settleParts(people, parts, take, told);
    field->setText(left.join(QLatin1Char(';')));
    if (popup)
        popup->hide();
    if (told.isEmpty())
        return true;
    tellUnsettled(parent, QCoreApplication::translate("PersonNames", "提示"), told.join(QLatin1Char('\n')),
                  field);
    return false;
}

} // namespace PersonNames
