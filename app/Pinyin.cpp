#include "app/Pinyin.h"
#include "app/FileLogger.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>

#include <mutex>

bool PinyinTable::load(const QString& path) {
    m_index.clear();
    m_syllables.clear();
    m_count = 0;
    QFile f(path);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Conversions also run on store threads, where no message box may be shown.
        qvLog()->print(3, "[Pinyin] 打开失败 %s", path.toUtf8().constData());
        return false;
    }
    QTextStream in(&f);
    in.setCodec("UTF-8");
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll().toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    // The table lists each character under its common reading. Should a character still stand
    // under two keys, the first one keeps it: a later key must not replace the common reading.
    // The object's keys come in sorted order, as the readings did from a map before.
    const QJsonObject table = doc.object();
    m_index.assign(0x10000, 0);
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const QString value = it.value().toString();
        if (value.isEmpty() || m_syllables.size() >= 0xFFFF)
            continue;
        m_syllables.append(it.key());
        const auto number = quint16(m_syllables.size());
        for (const QChar c : value) {
            quint16& slot = m_index[c.unicode()];
            if (!slot) {
                slot = number;
                ++m_count;
            }
        }
    }
    return true;
}

const QString* PinyinTable::syllableOf(QChar c) const {
    if (m_index.empty())
        return nullptr;
    const quint16 number = m_index[c.unicode()];
    return number ? &m_syllables.at(number - 1) : nullptr;
}

QString PinyinTable::toPinyin(const QString& text) const {
    QString out;
    out.reserve(text.size() * 4);
    for (const QChar c : text) {
        if (const QString* syllable = syllableOf(c))
            out += *syllable;
        else
            out += c.toLower();
    }
    // Names' pinyin is kept for the session as a sort and search key: no room left over.
    out.squeeze();
    return out;
}

QString PinyinTable::toInitials(const QString& text) const {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QString* syllable = syllableOf(c);
        if (syllable && !syllable->isEmpty())
            out += syllable->at(0);
        else
            out += c.toLower();
    }
    return out;
}

namespace {
PinyinTable& sharedTable() {
    static PinyinTable t;
    return t;
}
std::once_flag g_loaded;
} // namespace

void loadPinyinTable() {
    // Callers arriving during the load wait for it; afterwards the table is only read.
    std::call_once(g_loaded, [] { sharedTable().load(QStringLiteral(":/pinying/pinying.txt")); });
}

namespace {
// The built-in table holds Chinese characters only, none below the CJK radicals. A text without
// any needs no table: the contacts hub converts its (empty) root name before the login window,
// which no longer loads the table there.
bool needsTable(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x2E80)
            return true;
    return false;
}

// What a conversion makes of characters without a reading.
QString lowerEachUnit(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = c.toLower();
    return out;
}
} // namespace

QString toPinyin(const QString& text) {
    if (!needsTable(text))
        return lowerEachUnit(text);
    loadPinyinTable();
    return sharedTable().toPinyin(text);
}

QString toPinyinInitials(const QString& text) {
    if (!needsTable(text))
        return lowerEachUnit(text);
    loadPinyinTable();
    return sharedTable().toInitials(text);
}
