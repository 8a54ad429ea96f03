#include "app/AudioPlayManager.h"
#include "app/CommonHelpers.h"
#include "app/InstallSettings.h"
#include "app/SessionValues.h"
#include "app/UserPaths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// One request as the manager made it. The callback is kept, so a test can deliver a result late,
// even after cancelled has been set.
struct Download {
    QString url, savePath;
    AudioPlayManager::DownloadDone done;
    bool cancelled = false;
};
} // namespace

class tst_AudioPlayManager : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Empty until initTestCase() fills it. The player script gets the same path through the
    // environment.
    QString m_log;
    // Owned here. Entries are pointers because the cancel functions keep the address of their
    // entry while the list grows. They are freed in init(), when the manager of the previous test
    // is already gone.
    QList<Download*> m_downloads;

    // Gives one string per player run, with one argument on each line. A log that cannot be opened
    // means that no player ran, and gives an empty list.
    QStringList playerRuns() {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // A log of "-nodisp\n/a.amr\n--\n" becomes the single entry "-nodisp\n/a.amr\n"; the empty
        // piece after the last separator is skipped.
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("--\n"), Qt::SkipEmptyParts);
    }
    // The starter never calls the callback itself, so a download stays pending until the test ends
    // it. What it returns is the cancel function, which just marks the entry.
    AudioPlayManager::DownloadStarter fakeDownloads() {
        return [this](const QString& url, const QString& path, AudioPlayManager::DownloadDone done) {
            auto* d = new Download{url, path, std::move(done)};
            m_downloads << d;
            return [d] { d->cancelled = true; };
        };
    }
    // Joins the three signal arguments into one comparable string, with the chat type as its
    // number: c1, GROUP_CHAT_WIDGET and m1 give "c1/20001/m1".
    static QString ids(const QSignalSpy& spy, int i) {
        return spy.at(i).at(0).toString() + QLatin1Char('/') +
               QString::number(spy.at(i).at(1).value<UserChatWidgetType>()) + QLatin1Char('/') +
               spy.at(i).at(2).toString();
    }

private slots:
    void initTestCase() {
        // A signal spy can record an argument only if its type is known to the meta-type system.
        qRegisterMetaType<UserChatWidgetType>("UserChatWidgetType");
        const QString script = QFINDTESTDATA("fake_player.sh");
        QVERIFY(!script.isEmpty());
        QFile ini(m_dir.filePath("install.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[audio]\nplayerProgram=" + script.toUtf8() + "\n");
        // Closing writes out the buffered text, so the settings find a complete file.
        ini.close();
        InstallSettings::setFilePath(ini.fileName());
        m_log = m_dir.filePath("player.log");
        // Child processes inherit the environment, which is how the script learns where to log.
        qputenv("QV_FAKE_PLAYER_LOG", m_log.toLocal8Bit());
        setApiUserId(QStringLiteral("u1"));
    }
    // Runs before each test, so that playerRuns() and m_downloads show nothing from the test
    // before.
    void init() {
        QFile::remove(m_log);
        qDeleteAll(m_downloads);
        m_downloads.clear();
    }
    void cleanupTestCase() {
        qDeleteAll(m_downloads);
        InstallSettings::setFilePath(QString());
    }

    // none.ini is never created, so the name must come from the built-in default. The path is set
    // back because init() does not do it.
    void defaultPlayerIsFfplay() {
        InstallSettings::setFilePath(m_dir.filePath("none.ini"));
        QCOMPARE(AudioPlayManager::playerProgram(), QStringLiteral("ffplay"));
        InstallSettings::setFilePath(m_dir.filePath("install.ini"));
    }

    // The name holds spaces, quotes, a semicolon and a command substitution. It must reach the
    // player as one unchanged line, which shows that no shell splits or expands it.
    void localFileIsOneArgumentAndAnnounced() {
        AudioPlayManager m;
        QSignalSpy start(&m, &AudioPlayManager::sigPlayStart);
        QSignalSpy end(&m, &AudioPlayManager::sigPlayEnd);
        const QString path = m_dir.filePath("a \"b\" $(touch x); c.amr");
        m.play(QStringLiteral("c1"), GROUP_CHAT_WIDGET, QStringLiteral("m1"), path, false);
        QVERIFY(end.wait(5000));
        QCOMPARE(start.count(), 1);
        QCOMPARE(ids(start, 0), QStringLiteral("c1/20001/m1"));
        QCOMPARE(ids(end, 0), QStringLiteral("c1/20001/m1"));
        QCOMPARE(playerRuns(), QStringList{"-autoexit\n-nodisp\n" + path + "\n"});
        QVERIFY(!m.isPlaying());
    }

    // Expected order: m1 starts, m1 ends because m2 was asked for, m2 starts, m2 ends.
    void secondMessageEndsTheFirst() {
        AudioPlayManager m;
        QSignalSpy start(&m, &AudioPlayManager::sigPlayStart);
        QSignalSpy end(&m, &AudioPlayManager::sigPlayEnd);
        m.play(QStringLiteral("c1"), USER_CHAT_WIDGET, QStringLiteral("m1"), m_dir.filePath("long.amr"),
               false);
        // The first player must be running before the second request, or there would be nothing to
        // end.
        QVERIFY(start.wait(5000));
        m.play(QStringLiteral("c2"), USER_CHAT_WIDGET, QStringLiteral("m2"), m_dir.filePath("short.amr"),
               false);
        // Two end signals are needed and the first may come at once, so the count is polled
        // instead of waiting for one signal.
        QTRY_COMPARE_WITH_TIMEOUT(end.count(), 2, 5000);
        QCOMPARE(ids(end, 0), QStringLiteral("c1/10001/m1"));
        QCOMPARE(ids(start, 1), QStringLiteral("c2/10001/m2"));
        QCOMPARE(ids(end, 1), QStringLiteral("c2/10001/m2"));
    }

    void downloadGoesToTheSoundFolderThenPlays() {
        AudioPlayManager m(fakeDownloads());
        QSignalSpy end(&m, &AudioPlayManager::sigPlayEnd);
        const QString url = QStringLiteral("https://files.example.invalid/v/abc.amr");
        m.play(QStringLiteral("c1"), USER_CHAT_WIDGET, QStringLiteral("m1"), url, true);
        QCOMPARE(m_downloads.size(), 1);
        QCOMPARE(m_downloads[0]->url, url);
        QCOMPARE(m_downloads[0]->savePath, soundDir() + md5Hex(url) + QStringLiteral(".amr"));
        // Nothing is written to the save path: the script only has to receive it as an argument.
        m_downloads[0]->done(AudioPlayManager::DownloadOk, m_downloads[0]->savePath);
        QVERIFY(end.wait(5000));
        QCOMPARE(playerRuns(), QStringList{"-autoexit\n-nodisp\n" + m_downloads[0]->savePath + "\n"});
    }

    void failedDownloadTellsTheUserAndAnnouncesNothing() {
        int told = 0;
        AudioPlayManager m(fakeDownloads(), [&] { ++told; });
        QSignalSpy start(&m, &AudioPlayManager::sigPlayStart);
        QSignalSpy end(&m, &AudioPlayManager::sigPlayEnd);
        m.play(QStringLiteral("c1"), USER_CHAT_WIDGET, QStringLiteral("m1"),
               QStringLiteral("https://h/x.amr"), true);
        m_downloads[0]->done(AudioPlayManager::DownloadFailed, QString());
        QCOMPARE(told, 1);
        // Lets the event loop run, so that a signal sent late would still be counted.
        QTest::qWait(50);
        QCOMPARE(start.count() + end.count(), 0);
        QVERIFY(!m.isDownloading());
    }

    // Both kinds of late result are delivered for the cancelled download. Neither may tell the
    // user, start a player or end the second download, which is still pending.
    void newRequestCancelsDownloadAndIgnoresItsLateResult() {
        int told = 0;
        AudioPlayManager m(fakeDownloads(), [&] { ++told; });
        m.play(QStringLiteral("c1"), USER_CHAT_WIDGET, QStringLiteral("m1"),
               QStringLiteral("https://h/1.amr"), true);
        m.play(QStringLiteral("c2"), USER_CHAT_WIDGET, QStringLiteral("m2"),
               QStringLiteral("https://h/2.amr"), true);
        QVERIFY(m_downloads[0]->cancelled);
        m_downloads[0]->done(AudioPlayManager::DownloadFailed, QString());
        m_downloads[0]->done(AudioPlayManager::DownloadOk, QStringLiteral("/tmp/late.amr"));
        QCOMPARE(told, 0);
        QVERIFY(playerRuns().isEmpty());
        QVERIFY(m.isDownloading());
    }

    void missingPlayerAnnouncesNothing() {
        InstallSettings::setFilePath(m_dir.filePath("missing-player.ini"));
        QFile ini(m_dir.filePath("missing-player.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[audio]\nplayerProgram=/nonexistent/player\n");
        ini.close();
        AudioPlayManager m;
        QSignalSpy start(&m, &AudioPlayManager::sigPlayStart);
        QSignalSpy end(&m, &AudioPlayManager::sigPlayEnd);
        m.play(QStringLiteral("c1"), USER_CHAT_WIDGET, QStringLiteral("m1"), m_dir.filePath("a.amr"), false);
        // A failed program start may be reported only after play() returns, so the state is
        // polled.
        QTRY_VERIFY_WITH_TIMEOUT(!m.isPlaying(), 5000);
        QCOMPARE(start.count() + end.count(), 0);
        InstallSettings::setFilePath(m_dir.filePath("install.ini"));
    }

    void suffixFromUrlIsShortAndPlain_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain") << "https://h/v/abc.amr"
                               << "amr";
        // The dot in the query must not win over the one in the path.
        QTest::newRow("query ignored") << "https://h/v/abc.mp3?sig=1.exe"
                                       << "mp3";
        QTest::newRow("no suffix") << "https://h/v/abc"
                                   << "";
        // The suffix is cut to its first eight characters.
        QTest::newRow("too long") << "https://h/v/a.verylongsuffix9"
                                  << "verylong";
        QTest::newRow("separators dropped") << "https://h/v/a.x%2F..%2F..%2Fevil"
                                            << "";
        // The semicolon, space and hyphen go and the letters close up: "sh;rm -rf" gives "shrmrf".
        QTest::newRow("shell characters dropped") << "https://h/v/a.sh;rm -rf"
                                                  << "shrmrf";
        QTest::newRow("non-ascii dropped") << "https://h/v/a.音频amr"
                                           << "amr";
    }
    // Besides the suffix, the whole name below the sound folder must be free of slashes, so the
    // file lies directly in that folder.
    void suffixFromUrlIsShortAndPlain() {
        QFETCH(QString, url);
        QFETCH(QString, suffix);
        QCOMPARE(AudioPlayManager::safeSuffix(url), suffix);
        QVERIFY(!AudioPlayManager::soundFilePath(url).mid(soundDir().size()).contains(QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(tst_AudioPlayManager)
#include "tst_AudioPlayManager.moc"
