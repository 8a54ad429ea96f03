// The login window and everything it is built of map no web engine: the first window of the
// program must not pay for one before a page is shown.

#include <QFile>
#include <QtTest>

#include "login/Login.h"
#include "tests/support/FakeProcessList.h"
#include "tests/support/TestStores.h"

namespace {
// The mapped files of this process whose names hold `part`.
QStringList mappedFiles(const QString& part) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(/proc/self/maps unreadable)")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString text = QString::fromLocal8Bit(line);
        const int slash = text.indexOf(QLatin1Char('/'));
        const QString file = slash < 0 ? QString() : text.mid(slash);
        if (file.contains(part) && !found.contains(file))
            found << file;
    }
    return found;
}
} // namespace

class tst_LoginWindowFootprint : public QObject {
    Q_OBJECT
    // The stores the code under test reads, held as the program's sign-in holds them.
    TestStores m_stores;
private slots:
    void loginWindowMapsNoWebEngine() {
        // Sure to catch it: this program links Qt's widgets, so its own maps name them.
        QVERIFY(!mappedFiles(QStringLiteral("libQt5Widgets")).isEmpty());
        const FakeProcessList processes;
        Login w(nullptr, nullptr, nullptr, processes, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList web = mappedFiles(QStringLiteral("WebKit"));
        QVERIFY2(web.isEmpty(), qPrintable(web.join(QLatin1Char(' '))));
        // What such a first window weighs, for the record.
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS") || line.startsWith("RssAnon") || line.startsWith("RssFile"))
                    qInfo("%s", line.simplified().constData());
    }
};

QTEST_MAIN(tst_LoginWindowFootprint)
#include "tst_LoginWindowFootprint.moc"
