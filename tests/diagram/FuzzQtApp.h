#pragma once
// Start-up shared by the diagram fuzz targets: an offscreen application (fonts and icons need
// one) and no Qt warnings, which arbitrary input produces by the million.
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdlib>

inline void startFuzzApplication() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down at exit, Qt leaves platform objects behind that the leak
    // checker would report; kept reachable, they are not leaks.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app)
}

// Turns fuzz bytes into JSON values, preferring the keys a reader looks at.
class FuzzJsonGen {
public:
    FuzzJsonGen(const uint8_t* data, size_t size, const char* const* keys, int keyCount)
        : m_d(data), m_n(size), m_keys(keys), m_keyCount(keyCount) {}
    uint8_t byte() { return m_i < m_n ? m_d[m_i++] : 0; }
    bool done() const { return m_i >= m_n; }

    QJsonValue value(int depth) {
        switch (byte() % 9) {
        case 0:
            return QJsonValue();
        case 1:
            return bool(byte() & 1);
        case 2:
            return double(int8_t(byte())) * (byte() % 4 == 0 ? 100000000.0 : 1.0);
        case 3:
            return double(int16_t(byte() << 8 | byte())) / double(1 + byte() % 7);
        case 4:
            return QString::fromLatin1(reinterpret_cast<const char*>(m_d + m_i),
                                       int(qMin<size_t>(byte() % 16, m_n - m_i)));
        case 5:
            return byte() % 2 ? 1e300 : -4294967296.0;
        case 6:
            if (depth > 0)
                return object(depth - 1);
            return QJsonObject();
        default:
            if (depth > 0) {
                QJsonArray a;
                const int n = byte() % 5;
                for (int i = 0; i < n && !done(); ++i)
                    a.append(value(depth - 1));
                return a;
            }
            return QJsonArray();
        }
    }

    QJsonObject object(int depth) {
        QJsonObject o;
        const int n = byte() % 8;
        for (int i = 0; i < n && !done(); ++i)
            o.insert(QLatin1String(m_keys[byte() % m_keyCount]), value(depth));
        return o;
    }

private:
    const uint8_t* m_d;
    size_t m_n;
    size_t m_i = 0;
    const char* const* m_keys;
    int m_keyCount;
};
