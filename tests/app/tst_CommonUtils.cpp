/*
 * Tests helpers for avatar text and generated avatar pictures, text files, pool jobs, the main
 * thread slot and HTTP parameters. avatarText() reduces a name to a few characters, and
 * makeWordAvatar() names its picture file after them, so people with the same text share one file.
 * The two threading tests hand results back through captured locals and wait for the other thread
 * before reading them.
 */
#include "app/CommonUtils.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class tst_CommonUtils : public QObject {
    Q_OBJECT
private slots:
    void avatarTextRules_data();
    void avatarTextRules();
    void readTextFileStopsAtNul();
    void readTextFileMissing();
    void wordAvatarSharedAndColoured();
    void ownHeadImageKept();
    void poolJobRuns();
    void mainThreadSlotIsStable();
    void httpParamAppend();
};

// Latin names give the capital initials of their words. As soon as a name ends in a Chinese
// character, that character alone is used, even after a Latin word.
void tst_CommonUtils::avatarTextRules_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("two latin words") << "li lei"
                                     << "LL";
    QTest::newRow("one latin word") << "Alice"
                                    << "A";
    QTest::newRow("chinese") << QString::fromUtf8("李雷") << QString::fromUtf8("雷");
    QTest::newRow("mixed") << QString::fromUtf8("Tom 王") << QString::fromUtf8("王");
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("inner spaces collapsed") << "  ann   bee  "
                                            << "AB";
}

void tst_CommonUtils::avatarTextRules() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(avatarText(name), text);
}

void tst_CommonUtils::readTextFileStopsAtNul() {
    QTemporaryDir dir;
    QFile f(dir.filePath("a.qss"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The length is given because the text holds a NUL: 9 characters, the NUL and 4 more make 14.
    // Without it the array would end at the NUL and the tail would never reach the file.
    f.write(QByteArray("QWidget{}\0tail", 14));
    f.close();
    QCOMPARE(readTextFile(f.fileName()), QString("QWidget{}"));
}

void tst_CommonUtils::readTextFileMissing() {
    QCOMPARE(readTextFile(":/qss/qss/does-not-exist.qss"), QString());
}

void tst_CommonUtils::wordAvatarSharedAndColoured() {
    setApiUserId("u-av");
    const QString woman = makeWordAvatar(":/defaultHeadImg/Woman.png", "ann bee");
    // "ann bee" shortens to "AB", which becomes the file name.
    QCOMPARE(woman, userWordIcoDir() + "AB.jpg");
    // A cache of the user's, kept as the rest of the user's data.
    QCOMPARE(QFile(woman).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QImage img(woman);
    QCOMPARE(img.size(), QSize(100, 100));
    // A point near the corner shows the background, not the letters. JPEG changes colours
    // slightly, so red and green may each be up to 11 off.
    const QColor corner = img.pixelColor(2, 2);
    QVERIFY2(qAbs(corner.red() - 255) < 12 && qAbs(corner.green() - 141) < 12, "pink background");
    // Same text, other sex: the file made first is reused.
    QCOMPARE(makeWordAvatar(":/defaultHeadImg/Man.png", "Al Bo"), woman);
}

// A path that is not a default picture comes back unchanged, and the file need not exist. The
// group picture does not count as a person's default.
void tst_CommonUtils::ownHeadImageKept() {
    QCOMPARE(makeWordAvatar("/x/own.png", "ann"), QString("/x/own.png"));
    QVERIFY(!isDefaultPersonHeadImage(":/defaultHeadImg/Group.png"));
    QVERIFY(isDefaultPersonHeadImage(":/defaultHeadImg/UnknownPerson.png"));
}

void tst_CommonUtils::poolJobRuns() {
    QSemaphore done;
    QThread* ranOn = nullptr;
    runInThreadPool([&] {
        ranOn = QThread::currentThread();
        // Released only after ranOn is written, so the test reads a finished value once it has
        // acquired.
        done.release();
    });
    QVERIFY(done.tryAcquire(1, 5000));
    QVERIFY(ranOn != QThread::currentThread());
}

// Both threads must get the same address, so the slot is one per process and not one per thread. b
// is read only after the thread has ended.
void tst_CommonUtils::mainThreadSlotIsStable() {
    QThread** a = mainThreadHolder();
    QThread** b = nullptr;
    QThread* t = QThread::create([&] { b = mainThreadHolder(); });
    t->start();
    t->wait();
    delete t;
    QCOMPARE(a, b);
}

void tst_CommonUtils::httpParamAppend() {
    HttpParamList params;
    // The call returns a reference to the value of the pair it has just added, so the assignment
    // fills that entry.
    appendHttpParam(params, "a") = "1";
    appendHttpParam(params, "b") = "2";
    QCOMPARE(params.size(), 2);
    QCOMPARE(params.at(1).first, QString("b"));
    QCOMPARE(params.at(1).second, QString("2"));
}

QTEST_MAIN(tst_CommonUtils)
#include "tst_CommonUtils.moc"
