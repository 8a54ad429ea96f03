#pragma once
// Pinyin of Chinese text for searching and sorting names: lower-case syllables, or their first
// letters. Characters without a reading pass through lower-cased. Any thread.

#include <QString>
#include <QStringList>

#include <vector>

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
    int size() const { return m_count; }

private:
    // The reading of a UTF-16 unit, or null.
    const QString* syllableOf(QChar c) const;

    // Per UTF-16 unit the number of its reading in m_syllables plus one, 0 for none (empty
    // until a table is loaded): 128 KiB and one lookup a character, where a hash held a node
    // for each of the 27 000 characters (about 1.3 MiB at the login window).
    std::vector<quint16> m_index;
    QStringList m_syllables;
    int m_count = 0;
};
