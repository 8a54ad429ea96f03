#include "app/Pinyin.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <mutex>

bool PinyinTable::load(const QString& path)
{
    m_syllable.clear();
    QFile f(path);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Conversions also run on store threads, where no message box may be shown.
        qWarning() << "打开失败" << path;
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
    const QVariantMap map = doc.object().toVariantMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString value = it.value().toString();
        for (const QChar c : value)
            if (!m_syllable.contains(c.unicode()))
                m_syllable.insert(c.unicode(), it.key());
    }
    return true;
}

QString PinyinTable::toPinyin(const QString& text) const
{
    QString out;
    out.reserve(text.size() * 4);
    for (const QChar c : text) {
        auto it = m_syllable.constFind(c.unicode());
        if (it != m_syllable.constEnd())
            out += it.value();
        else
            out += c.toLower();
    }
    return out;
}

QString PinyinTable::toInitials(const QString& text) const
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        auto it = m_syllable.constFind(c.unicode());
        if (it != m_syllable.constEnd() && !it.value().isEmpty())
            out += it.value().at(0);
        else
            out += c.toLower();
    }
    return out;
}

namespace {
PinyinTable& sharedTable()
{
    static PinyinTable t;
    return t;
}
std::once_flag g_loaded;
} // namespace

void loadPinyinTable()
{
    // Callers arriving during the load wait for it; afterwards the table is only read.
    std::call_once(g_loaded, [] {
        sharedTable().load(QStringLiteral(":/pinying/pinying.txt"));
    });
}

QString toPinyin(const QString& text)
{
    loadPinyinTable();
    return sharedTable().toPinyin(text);
}

QString toPinyinInitials(const QString& text)
{
    loadPinyinTable();
    return sharedTable().toInitials(text);
}
