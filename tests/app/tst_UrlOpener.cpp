// Whatever reaches the desktop's handler (its browser, history and logs) carries none of the
// session's secrets: the session's query is taken out, and an address that would still name the
// token or the password is not handed over at all.
#include "app/SessionValues.h"
#include "app/UrlOpener.h"
#include "tests/support/FakeUrlOpener.h"

#include <QTest>

namespace {
// The + and / make the raw and the encoded spelling differ: encoded, they become %2B and %2F.
const QString kToken = QStringLiteral("Tk9sess+ion/TOKEN");
// Left raw in an address, the # would start the fragment, so the rows below encode it as %23.
const QString kPassword = QStringLiteral("Pw#secret42");
} // namespace

class tst_UrlOpener : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all rows. These values decide which query items count as the session's own.
    void initTestCase() {
        setApiToken(kToken);
        setUserPassword(kPassword);
        setApiAppKey(QStringLiteral("appkey77"));
        setApiCompanyId(QStringLiteral("comp9"));
        setApiBuild(QStringLiteral("1234"));
    }

    void theDesktopGetsNoSecret_data() {
        QTest::addColumn<QString>("address");
        // What the handler receives; empty: nothing is handed over.
        QTest::addColumn<QString>("received");
        // Encoded once, as the token stands in an ordinary query; the later rows derive their
        // other spellings from it.
        const QString token = QString::fromLatin1(QUrl::toPercentEncoding(kToken));
        const QString common = QStringLiteral("app_key=appkey77&token=") + token +
                               QStringLiteral("&comp_id=comp9&plat=") + apiPlatform() +
                               QStringLiteral("&build=1234");
        QTest::newRow("plain page") << "https://example.com/a?q=1#f"
                                    << "https://example.com/a?q=1#f";
        QTest::newRow("session query")
            << "http://127.0.0.1:9/qtask/api/x.html?" + common << "http://127.0.0.1:9/qtask/api/x.html";
        // Only the session's items go; their neighbours keep order and encoding. Were %26 decoded
        // to a plain &, the value of b would break into two items.
        QTest::newRow("session query among others") << "http://h/x?a=1&" + common + "&b=%26two"
                                                    << "http://h/x?a=1&b=%26two";
        // The name alone is enough here, in any case: the value is not the session's token, yet
        // the item is removed.
        QTest::newRow("token of any value") << "http://h/x?Token=other&a=1"
                                            << "http://h/x?a=1";
        QTest::newRow("password fields") << "http://h/x?password=a&pwd=b&passwd=c&a=1"
                                         << "http://h/x?a=1";
        // Unlike the token and password names, these are removed only when they carry the
        // session's own value.
        QTest::newRow("same names, other values kept") << "http://h/x?app_key=theirs&comp_id=1&build=9"
                                                       << "http://h/x?app_key=theirs&comp_id=1&build=9";
        // Here and in the next three rows the secret is not in an item known by its name, so the
        // whole address is refused instead of being shortened.
        QTest::newRow("token in the path") << "http://h/s/" + token + "/x" << QString();
        QTest::newRow("token in the fragment") << "http://h/x#t=" + token << QString();
        QTest::newRow("token under another name") << "http://h/x?t=" + token << QString();
        QTest::newRow("password in the user information")
            << "http://lina:" + QString::fromLatin1(QUrl::toPercentEncoding(kPassword)) + "@h/x" << QString();
        QTest::newRow("local file") << "file:///tmp/a%20b.png"
                                    << "file:///tmp/a%20b.png";
        QTest::newRow("mail address") << "mailto:wangfang@example.com"
                                      << "mailto:wangfang@example.com";
        // However the secret is spelt: decoded fully and without case, and split over items.
        QTest::newRow("token in capitals") << "http://h/x?t=" + token.toUpper() << QString();
        // One decoding turns %252B into %2B, and only a second one gives the + of the token.
        QTest::newRow("token with a character encoded twice")
            << "http://h/x?t=" + QString(token).replace(QLatin1String("%2B"), QLatin1String("%252B"))
            << QString();
        QTest::newRow("token in the path encoded twice")
            << "http://h/s/" + QString::fromLatin1(QUrl::toPercentEncoding(token)) + "/x" << QString();
        // The first item holds Tk9ses and the second the rest, so neither contains the token
        // alone; only the joined values do.
        QTest::newRow("token split over two items")
            << "http://h/x?a=" + token.left(6) + "&b=" + token.mid(6) << QString();
        // The # becomes %23 and then %2523, so a single decoding would still not show the
        // password.
        QTest::newRow("password encoded twice")
            << "http://h/x?q=" +
                   QString::fromLatin1(QUrl::toPercentEncoding(QUrl::toPercentEncoding(kPassword)))
            << QString();
        // The name decodes in two steps, %2570wd to %70wd to pwd, and is then removed like the
        // plain name, whatever its value.
        QTest::newRow("a secret's name encoded twice") << "http://h/x?%2570wd=mine&a=1"
                                                       << "http://h/x?a=1";
        // Both attach and Attachment are dropped, whatever path they name, while the subject
        // stays.
        QTest::newRow("mail address attaching a file")
            << "mailto:wangfang@example.com?subject=hi&attach=/home/u/.ssh/id_rsa&Attachment=%2Fetc%2Fpasswd"
            << "mailto:wangfang@example.com?subject=hi";
        // %2541TTACH decodes to %41TTACH and then ATTACH. With its only item gone, the address
        // loses its question mark too.
        QTest::newRow("mail attachment named in capitals, encoded twice")
            << "mailto:wangfang@example.com?%2541TTACH=file:///etc/shadow"
            << "mailto:wangfang@example.com";
    }

    // Checks the result and the recorded addresses together: true must go with exactly the
    // expected address, false with none.
    void theDesktopGetsNoSecret() {
        QFETCH(QString, address);
        QFETCH(QString, received);
        // Must exist before the call so that it receives the address in place of the real desktop.
        // Being local, it is new for each row.
        FakeUrlOpener desktop;
        // Strict parsing rejects a malformed address where the tolerant mode would repair its
        // encoding, so the rows reach the opener as spelt.
        QCOMPARE(UrlOpener::openUrl(QUrl(address, QUrl::StrictMode)), !received.isEmpty());
        if (received.isEmpty())
            QVERIFY(desktop.opened.isEmpty());
        else
            QCOMPARE(desktop.opened, QList<QUrl>{QUrl(received, QUrl::StrictMode)});
    }

    // Links of pages and messages: web and mail addresses only, and those without secrets.
    void aLinkOpensOnlyAWebOrMailAddress_data() {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://example.com/" << true;
        // The scheme is recognised in capitals as well.
        QTest::newRow("https") << "HTTPS://example.com/" << true;
        QTest::newRow("mail") << "mailto:a@example.com" << true;
        QTest::newRow("local file") << "file:///usr/bin/xterm" << false;
        // A bare path has no scheme at all and is refused like a foreign one.
        QTest::newRow("desktop entry") << "/usr/share/applications/x.desktop" << false;
        QTest::newRow("other scheme") << "smb://host/share" << false;
        // The token stands here unencoded, with its raw + and /, and must be recognised in this
        // spelling too.
        QTest::newRow("web address with the token") << "http://example.com/?x=" + kToken << false;
    }

    // Takes the link as text, not as a QUrl, and expects one recorded address when it is opened
    // and none when it is refused.
    void aLinkOpensOnlyAWebOrMailAddress() {
        QFETCH(QString, href);
        QFETCH(bool, opened);
        FakeUrlOpener desktop;
        QCOMPARE(UrlOpener::openWebLink(href), opened);
        QCOMPARE(desktop.opened.size(), opened ? 1 : 0);
    }
};

QTEST_MAIN(tst_UrlOpener)
#include "tst_UrlOpener.moc"
