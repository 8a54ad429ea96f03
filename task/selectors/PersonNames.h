#pragma once
// How typed text names a person, for every field in which one is chosen: text names the people
// whose whole name, short id, pinyin or initials it is, and when there are none, those the
// completion offers for it (a part of one of these). A typed part that names exactly one person
// stands for that person; any other is told to the user, who picks from the list.
//
// A person is any record with the members id, simpleId, name, pinyin and pinyinInitials.

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

namespace PersonNames {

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

} // namespace PersonNames
