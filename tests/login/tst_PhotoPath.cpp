// A photo kept as folder and file name: the folder's one string shared by the photos in it, which
// is what keeps ten thousand people's photos from holding ten thousand copies of it.

#include <QtTest>

#include "login/PhotoPath.h"

class tst_PhotoPath : public QObject {
    Q_OBJECT
private slots:
    void photosInOneFolderShareIt() {
        const QString folder = QStringLiteral("/home/a/文档/QuorVane/u-me/head/");
        const PhotoPath a = PhotoPath::fromPath(folder + QStringLiteral("a.png"));
        const PhotoPath b = PhotoPath::fromPath(folder + QStringLiteral("b.jpg?v=2"));
        QCOMPARE(a.folder(), folder);
        QCOMPARE(a.name(), QStringLiteral("a.png"));
        QCOMPARE(b.path(), folder + QStringLiteral("b.jpg?v=2"));
        QCOMPARE(a.folder().constData(), b.folder().constData());
        const PhotoPath other = PhotoPath::fromPath(QStringLiteral("/tmp/photos/c.png"));
        QCOMPARE(other.folder(), QStringLiteral("/tmp/photos/"));
        QVERIFY(other.folder().constData() != a.folder().constData());
        // Given its folder, a photo keeps the caller's string.
        const PhotoPath given(folder, QStringLiteral("d.png"));
        QCOMPARE(given.folder().constData(), folder.constData());
        QCOMPARE(given.path(), folder + QStringLiteral("d.png"));
    }

    void builtInAndBareNamesStayWhole_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("built-in picture") << ":/defaultHeadImg/Woman.png";
        QTest::newRow("file name only") << "head.png";
        QTest::newRow("empty") << "";
    }
    void builtInAndBareNamesStayWhole() {
        QFETCH(QString, path);
        const PhotoPath p = PhotoPath::fromPath(path);
        QVERIFY(p.folder().isEmpty());
        QCOMPARE(p.name(), path);
        QCOMPARE(p.path(), path);
        QCOMPARE(p.isEmpty(), path.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_PhotoPath)
#include "tst_PhotoPath.moc"
