// The streamed body of a mail to send: its exact bytes, its announced length at every read
// size and after a rewind, the size limits, files that go away and names that try to write
// headers.

#include "mail/actions/HttpPostBuffer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the path so that a test can put the result straight into filePaths; an empty string
// reports a failed open or a short write. The file is closed when `f` goes out of scope, so its
// bytes are on disk for the reader.
QString writeBodyFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Reads the whole body in pieces of `piece` bytes; stops at an error.
QByteArray readInPieces(HttpPostBuffer& body, qint64 piece, qint64* lastRead = nullptr) {
    QByteArray out;
    QByteArray chunk(int(piece), '\0');
    for (;;) {
        const qint64 n = body.read(chunk.data(), piece);
        // The returned bytes look the same whether the body ended or broke off, so the last result
        // of read() is handed out as well: -1 tells an error from a plain end.
        if (lastRead)
            *lastRead = n;
        if (n <= 0)
            return out;
        out.append(chunk.constData(), int(n));
    }
}

// The next `n` bytes; a read may hand over less than asked.
QByteArray readExactly(HttpPostBuffer& body, int n) {
    QByteArray out;
    while (out.size() < n) {
        // Asks for just the missing rest, so the device never moves past byte n. An empty piece
        // means the end or an error, and the result is then shorter than n.
        const QByteArray piece = body.read(n - out.size());
        if (piece.isEmpty())
            break;
        out += piece;
    }
    return out;
}

// The form names of the body's parts, in order.
QStringList partNames(const QByteArray& body) {
    QStringList names;
    // The key ends with the opening quote, so a name runs from there to the next quote. A file
    // part is listed as "file", since its filename follows after the closing quote. The search
    // covers the whole body, so test contents must not contain this header themselves.
    const QByteArray key = "Content-Disposition: form-data; name=\"";
    for (int i = body.indexOf(key); i >= 0; i = body.indexOf(key, i + 1)) {
        const int start = i + key.size();
        names << QString::fromUtf8(body.mid(start, body.indexOf('"', start) - start));
    }
    return names;
}

} // namespace

// The tests share one path: a request is filled, the constructor checks its files and sets
// errorCode(), then the body is opened and read to the end. It is opened Unbuffered so that the
// read sizes chosen here reach the class instead of being evened out by QIODevice's own buffer.
// m_dir serves all the slots, so tests and rows that must not meet use different file names.
class tst_HttpPostBuffer : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Pins the layout byte by byte, with a fixed boundary passed in. The content part comes before
    // the title, an unset sender still yields an empty "from" part, files come last, and no line
    // break follows the closing boundary.
    void goldenBytes() {
        ActEMailSendMailReq req;
        req.toList = QStringList{"a@x.com"};
        req.title = "T";
        req.content = QStringLiteral("正文");
        req.filePaths = QStringList{writeBodyFile(m_dir.filePath(QStringLiteral("报告.txt")), "hi")};
        HttpPostBuffer body(req, "BOUND");
        QCOMPARE(body.errorCode(), 0);
        QCOMPARE(body.contentType(), QStringLiteral("multipart/form-data; boundary=BOUND"));
        const QByteArray text =
            "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
        const QByteArray expected =
            "--BOUND\r\nContent-Disposition: form-data; name=\"to\"\r\n" + text + "a@x.com\r\n" +
            "--BOUND\r\nContent-Disposition: form-data; name=\"content\"\r\n" + text +
            "\xe6\xad\xa3\xe6\x96\x87\r\n" + "--BOUND\r\nContent-Disposition: form-data; name=\"title\"\r\n" +
            text + "T\r\n" + "--BOUND\r\nContent-Disposition: form-data; name=\"from\"\r\n" + text + "\r\n" +
            "--BOUND\r\nContent-Disposition: form-data; "
            "name=\"file\";filename=\"\xe6\x8a\xa5\xe5\x91\x8a.txt\"\r\n"
            "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n\r\nhi\r\n"
            "--BOUND--";
        QVERIFY(body.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QCOMPARE(body.size(), qint64(expected.size()));
        QCOMPARE(readInPieces(body, 4096), expected);
    }

    // The expected order is not the order of the fields: "copy" comes after "from", and
    // toEveryoneList goes out as further "to" parts followed by one "type" part. The last row
    // shows that content, title and from are sent even when empty.
    void partsInOrder_data() {
        QTest::addColumn<ActEMailSendMailReq>("req");
        QTest::addColumn<QStringList>("names");
        ActEMailSendMailReq all;
        all.toList = QStringList{"t1", "t2"};
        all.bccList = QStringList{"b"};
        all.fileUrls = QStringList{"u"};
        all.fileIds = QStringList{"i"};
        all.copyList = QStringList{"c"};
        QTest::newRow("every list") << all << QStringList{"to",      "to",    "bcc",  "file_url", "file_id",
                                                          "content", "title", "from", "copy"};
        ActEMailSendMailReq separate;
        separate.toList = QStringList{"t"};
        separate.bccList = QStringList{"b"};
        separate.toEveryoneList = QStringList{"e1", "e2"};
        QTest::newRow("separate delivery")
            << separate << QStringList{"to", "bcc", "to", "to", "type", "content", "title", "from"};
        QTest::newRow("nothing but the three")
            << ActEMailSendMailReq() << QStringList{"content", "title", "from"};
    }
    void partsInOrder() {
        QFETCH(ActEMailSendMailReq, req);
        HttpPostBuffer body(req);
        QVERIFY(body.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        const QByteArray bytes = readInPieces(body, 4096);
        QTEST(partNames(bytes), "names");
        // The announced size must match the streamed bytes, since an HTTP receiver relies on the
        // length to find the end of the body.
        QCOMPARE(qint64(bytes.size()), body.size());
        QVERIFY(bytes.endsWith("--" + body.boundary() + "--"));
        if (!req.toEveryoneList.isEmpty())
            QVERIFY(bytes.contains("name=\"type\"\r\n" +
                                   QByteArray("Content-Type: text/plain; charset=UTF-8\r\n"
                                              "Content-Transfer-Encoding: 8bit\r\n\r\nto_everyone\r\n")));
    }

    // Two bodies of the same request must not share a boundary. A fixed one could turn up inside a
    // file and cut the part short there.
    void boundariesDiffer() {
        const ActEMailSendMailReq req;
        HttpPostBuffer a(req);
        HttpPostBuffer b(req);
        QVERIFY(a.boundary() != b.boundary());
        QVERIFY(a.boundary().size() >= 32);
    }

    void announcedLengthIsStreamed_data() {
        QTest::addColumn<int>("piece");
        // One byte at a time puts a read border at every seam between headers, text and files.
        // With 4096 a read can span several small parts, and the 70000 byte file needs many reads.
        QTest::newRow("1") << 1;
        QTest::newRow("10") << 10;
        QTest::newRow("4096") << 4096;
    }
    void announcedLengthIsStreamed() {
        QFETCH(int, piece);
        QByteArray data(70000, '\0');
        // As 7 is odd, i * 7 runs through all 256 byte values before repeating, so the file holds
        // NUL, CR and LF and shows any text conversion on the way.
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 7);
        ActEMailSendMailReq req;
        req.toList = QStringList{"a@x.com"};
        // Each of these characters takes three bytes in UTF-8, so 3000 of them are 9000 bytes. A
        // length counted in characters would come out too small.
        req.content = QString(3000, QChar(0x6587));
        req.filePaths = QStringList{writeBodyFile(m_dir.filePath("one.bin"), data),
                                    writeBodyFile(m_dir.filePath("two.bin"), "x")};
        HttpPostBuffer body(req);
        QVERIFY(body.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        char none;
        // A read of zero bytes must return 0 without using anything up; the complete read that
        // follows would otherwise miss bytes.
        QCOMPARE(body.read(&none, 0), qint64(0));
        const QByteArray whole = readInPieces(body, piece);
        QCOMPARE(qint64(whole.size()), body.size());
        QVERIFY(whole.contains(data));
        // The file's CRLF comes in the read after its last bytes.
        QVERIFY(whole.contains(data + "\r\n--" + body.boundary()));

        // Rewound in the middle of the first file: the same bytes again from the start.
        QVERIFY(body.reset());
        // 1000 bytes into one.bin, so the rewind below happens while that file is partly read. The
        // reset() above covers the other case, a rewind after the end.
        const int midFile = whole.indexOf(data) + 1000;
        QCOMPARE(readExactly(body, midFile), whole.left(midFile));
        QVERIFY(body.seek(0));
        QCOMPARE(readInPieces(body, piece), whole);
        // And from a position inside it: the rest.
        QVERIFY(body.seek(whole.size() - 5000));
        QCOMPARE(readInPieces(body, piece), whole.right(5000));
    }

    void sizeLimits_data() {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<int>("error");
        QTest::newRow("empty file") << QList<qint64>{10, 0} << 1;
        // 52428800 is 50 * 1024 * 1024. The limit applies to the sum of the files and is
        // inclusive: 52428799 + 1 passes, 52428800 + 1 does not. An empty file is refused with the
        // same code, even beside one that has content.
        QTest::newRow("exactly 50 MiB") << QList<qint64>{52428800} << 0;
        QTest::newRow("50 MiB in two") << QList<qint64>{52428799, 1} << 0;
        QTest::newRow("one byte more") << QList<qint64>{52428800, 1} << 1;
    }
    void sizeLimits() {
        QFETCH(QList<qint64>, sizes);
        ActEMailSendMailReq req;
        for (int i = 0; i < sizes.size(); ++i) {
            // The row's name is part of the path, so that no row meets a file left by another.
            const QString path =
                m_dir.filePath(QStringLiteral("limit%1-%2").arg(QTest::currentDataTag()).arg(i));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(sizes.at(i))); // sparse: nothing is written
            req.filePaths << path;
        }
        HttpPostBuffer body(req);
        QTEST(body.errorCode(), "error");
        // A refused body can still be opened, but its first read must fail, so that no part of the
        // mail is sent.
        if (body.errorCode() != 0) {
            QVERIFY(body.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
            char c;
            QCOMPARE(body.read(&c, 1), qint64(-1));
        }
    }

    void unreadableFileRefused() {
        ActEMailSendMailReq req;
        req.filePaths = QStringList{m_dir.filePath("missing.txt")};
        // Constructing the body is enough to find the problem. Code 2 stands for a file that
        // cannot be read, apart from code 1 for the size rules.
        QCOMPARE(HttpPostBuffer(req).errorCode(), 2);
        req.filePaths = QStringList{m_dir.path()}; // a folder
        QCOMPARE(HttpPostBuffer(req).errorCode(), 2);
    }

    void fileGoneWhileStreaming_data() {
        QTest::addColumn<bool>("removed");
        QTest::newRow("removed") << true;
        QTest::newRow("grown") << false;
    }
    void fileGoneWhileStreaming() {
        QFETCH(bool, removed);
        const QString path =
            writeBodyFile(m_dir.filePath(QStringLiteral("gone-%1.txt").arg(removed)), "content");
        ActEMailSendMailReq req;
        req.filePaths = QStringList{path};
        HttpPostBuffer body(req);
        // The file is in order when the body is built and changes afterwards, so the failure has
        // to be noticed during streaming. A grown file counts as well: 7 bytes were announced for
        // "content", and 11 are there after the append.
        QCOMPARE(body.errorCode(), 0);
        if (removed) {
            QVERIFY(QFile::remove(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            f.write("more");
        }
        // The spy must exist before the first read, because the signal is sent while the body is
        // streamed.
        QSignalSpy failed(&body, &HttpPostBuffer::sigFileOpenError);
        QVERIFY(body.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        qint64 last = 0;
        const QByteArray got = readInPieces(body, 4096, &last);
        QCOMPARE(last, qint64(-1));
        // This ending is the empty "from" part: the blank line after its headers, then the line
        // break after its empty value. Not even the headers of the file part have gone out.
        QVERIFY(got.endsWith("8bit\r\n\r\n\r\n")); // the text parts went out, nothing of the file
        QCOMPARE(body.errorCode(), 2);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), path);
        char c;
        // The error lasts: a further read fails again instead of going on with the closing
        // boundary.
        QCOMPARE(body.read(&c, 1), qint64(-1));
    }

    void hostileNameWritesNoHeader() {
        // The name tries to close the quoted filename, add a form name and start a header line of
        // its own. The quote, CR and LF are expected as %22, %0D and %0A, which keeps the rest as
        // plain text inside the quotes.
        const QString name = QStringLiteral("a\"; name=\"to\r\nX-Evil: 1\r\n.txt");
        const QString path = writeBodyFile(m_dir.filePath(name), "z");
        // Stops here if the file system does not accept such a name; without the file the checks
        // below would prove nothing.
        QVERIFY(!path.isEmpty());
        ActEMailSendMailReq req;
        req.filePaths = QStringList{path};
        HttpPostBuffer body(req);
        QVERIFY(body.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        const QByteArray bytes = readInPieces(body, 4096);
        QCOMPARE(qint64(bytes.size()), body.size());
        QVERIFY(bytes.contains("filename=\"a%22; name=%22to%0D%0AX-Evil: 1%0D%0A.txt\"\r\n"));
        QVERIFY(!bytes.contains("\r\nX-Evil"));
        // The request has no recipients, so a "to" part could come from nowhere but the file name.
        QCOMPARE(partNames(bytes).count(QStringLiteral("to")), 0);
    }
};

QTEST_GUILESS_MAIN(tst_HttpPostBuffer)
#include "tst_HttpPostBuffer.moc"
