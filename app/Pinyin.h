#pragma once
// Pinyin of Chinese text for searching and sorting names: lower-case syllables, or their first
// letters. Characters without a reading pass through lower-cased. Any thread.

#include <QHash>
#include <QString>

// Loads the built-in table ":/pinying/pinying.txt" (the resource bundle, linked by the program)
// once per process; later calls (also after a failed load) do nothing.
void loadPinyinTable();
QString toPinyin(const QString& text);
QString toPinyinInitials(const QString& text);

// One character table read from a JSON resource (syllable -> characters with that reading).
class PinyinTable {
public:
    // False, leaving the table empty, when the file is missing or not a JSON object.
    bool load(const QString& path);
    QString toPinyin(const QString& text) const;
    QString toInitials(const QString& text) const;
    int size() const { return m_syllable.size(); }

private:
    QHash<ushort, QString> m_syllable;
};
