/*
 * value() and object() call each other and draw their choices from one cursor over the input, with
 * the depth falling at each nested container. A spent input reads as zeros, which value() turns
 * into null and object() into an empty object, so building ends soon after the bytes do. A second
 * call goes on where the first one stopped.
 */
#pragma once
// Builds JSON replies from fuzz bytes over a given set of keys and string values: raw bytes seldom
// form JSON, and replies made of the readers' own keys reach the code behind their envelopes.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class FuzzJsonGen {
public:
    // The input and the strings behind the pointers are not copied and must outlive the generator.
    // keys needs at least one entry, since object() takes a remainder by its size; texts may stay
    // empty.
    FuzzJsonGen(const uint8_t* d, size_t n, std::initializer_list<const char*> keys,
                std::initializer_list<const char*> texts = {})
        : m_d(d), m_n(n), m_keys(keys), m_texts(texts) {}
    uint8_t byte() { return m_i < m_n ? m_d[m_i++] : 0; }
    bool done() const { return m_i >= m_n; }

    QJsonValue value(int depth) {
        switch (byte() % 10) {
        case 0:
            return QJsonValue(QJsonValue::Null);
        case 1:
            return QJsonValue(bool(byte() & 1));
        case 2:
            return QJsonValue(int(int8_t(byte())));
        case 3:
            // Byte 1 gives 1000000000000000.5; byte 100 gives 1e17, where a double can no longer
            // hold the half.
            return QJsonValue(double(int8_t(byte())) * 1e15 + 0.5);
        case 4:
            return QJsonValue(double(uint32_t(byte()) << 24) * 1e6);
        case 5: {
            QString s;
            for (int n = byte() % 8; n > 0; --n)
                s += QChar(ushort(byte() | (byte() & 0x80 ? byte() << 8 : 0)));
            return s;
        }
        case 6:
            if (!m_texts.empty())
                return QString::fromUtf8(m_texts[byte() % m_texts.size()]);
            return QString();
        case 7:
        case 8:
            if (depth > 0) {
                QJsonArray a;
                for (int n = byte() % 6; n > 0 && !done(); --n)
                    a.append(byte() & 1 ? QJsonValue(object(depth - 1)) : value(depth - 1));
                return a;
            }
            return QJsonValue(1);
        default:
            return depth > 0 ? QJsonValue(object(depth - 1)) : QJsonValue(QString());
        }
    }

    QJsonObject object(int depth) {
        QJsonObject o;
        if (byte() & 1)
            o.insert(QStringLiteral("result"), 0);
        // A key drawn again replaces its earlier member, the 0 under "result" included.
        for (int n = byte() % 8; n > 0 && !done(); --n)
            o.insert(QLatin1String(m_keys[byte() % m_keys.size()]), value(depth));
        return o;
    }

private:
    const uint8_t* m_d;
    size_t m_n;
    size_t m_i = 0;
    std::vector<const char*> m_keys;
    std::vector<const char*> m_texts;
};
