// The upload body device: head, file and tail read as one stream in any piece sizes, rewound
// for a resend, and the file-name quoting of the part header.

#include <QTemporaryDir>
#include <QtTest>

#include "api/QUpFile.h"

class tst_QUpFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString writeFile(const QString& name, const QByteArray& data) {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return QString();
        return path;
    }

private slots:
    void readsHeadFileTailInAnyPieces_data() {
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("fileSize");
        for (int piece : {1, 3, 7, 64, 100000})
            QTest::newRow(qPrintable(QStringLiteral("pieces of %1").arg(piece))) << piece << 1000;
        QTest::newRow("empty file") << 5 << 0;
    }
    void readsHeadFileTailInAnyPieces() {
        QFETCH(int, piece);
        QFETCH(int, fileSize);
        QByteArray content(fileSize, '\0');
        for (int i = 0; i < content.size(); ++i)
            content[i] = char(i * 31 + 7);
        const QString path = writeFile(QStringLiteral("f%1.bin").arg(piece), content);
        QVERIFY(!path.isEmpty());
        QUpFile dev(path, "HEAD-", "-TAIL");
        QVERIFY(dev.openAll());
        QCOMPARE(dev.size(), qint64(5 + fileSize + 5));
        QByteArray got;
        while (!dev.atEnd()) {
            const QByteArray chunk = dev.read(piece);
            QVERIFY(!chunk.isEmpty());
            got += chunk;
        }
        QCOMPARE(got, "HEAD-" + content + "-TAIL");
        // A redirect sends the body again from the start.
        QVERIFY(dev.reset());
        QCOMPARE(dev.readAll(), "HEAD-" + content + "-TAIL");
        dev.closeAll();
        QVERIFY(!dev.isOpen());
    }

    void refusesWritesAndMissingFiles() {
        QUpFile missing(m_dir.filePath(QStringLiteral("nope")), "h", "t");
        QVERIFY(!missing.openAll());
        QVERIFY(!missing.isOpen());
        const QString path = writeFile(QStringLiteral("w.bin"), "abc");
        QUpFile dev(path, "h", "t");
        QVERIFY(dev.openAll());
        QVERIFY(!dev.isWritable());
        QCOMPARE(dev.write("x"), qint64(-1));
    }

    void fileNameCannotLeaveItsQuotes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("plain") << QStringLiteral("report.pdf") << QByteArray("report.pdf");
        QTest::newRow("chinese") << QStringLiteral("报告.pdf") << QByteArray("\xe6\x8a\xa5\xe5\x91\x8a.pdf");
        QTest::newRow("quote") << QStringLiteral("a\"; name=\"token.txt")
                               << QByteArray("a%22; name=%22token.txt");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nX-Evil: 1.txt") << QByteArray("a%0D%0AX-Evil: 1.txt");
    }
    void fileNameCannotLeaveItsQuotes() {
        QFETCH(QString, name);
        QFETCH(QByteArray, quoted);
        QCOMPARE(QUpFile::quotedFileName(name), quoted);
    }

    void formHeadBytes() {
        const QByteArray head =
            QUpFile::formHead("--B\r\n", "\r\n--B\r\n", QStringLiteral("tok"), QStringLiteral("a\"b"));
        QCOMPARE(head, QByteArray("--B\r\n"
                                  "Content-Disposition: form-data; name=\"token\"\r\n\r\n"
                                  "tok"
                                  "\r\n--B\r\n"
                                  "Content-Disposition: form-data; name=\"file\"; filename=\"a%22b\"\r\n"
                                  "Content-Type: application/octet-stream\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_QUpFile)
#include "tst_QUpFile.moc"
