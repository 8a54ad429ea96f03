/*
 * Serves scripted HTTP/1.1 replies on the loopback address and records what clients send. Bytes
 * gather per socket in a Conn; onReadyRead() cuts requests out of them with parseOne(), or lets
 * continueSpool() move a body to a file, then records, announces and answers each. answer() picks
 * a responder or a script, and sendReply() sends the reply at once, late, in drips, cut, stalled
 * or from a file. While such a reply is under way, Conn::busy holds back the connection's next
 * requests. Socket signals and timers drive it all, so events must be processed.
 */
#include "tests/support/http/HttpTestServer.h"
#include "tests/support/http/TlsTestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <climits>
#include <memory>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

// State of one client connection, owned by m_conns under its socket: made in onNewConnection(),
// deleted when the socket disconnects or the server goes.
struct HttpTestServer::Conn {
    QByteArray buffer;
    bool busy = false; // a reply is being delayed, dripped, streamed or stalled
    // A body being written to a spool file, and the request it belongs to.
    std::unique_ptr<QFile> spool;
    // Body bytes the spool file still lacks; the request is complete at 0.
    qint64 spoolRemaining = 0;
    HttpTestRequest spoolRequest;
    // Set by parseOne(), which has no socket, to make onReadyRead() answer 413 and close.
    bool refuse = false;
};

namespace {
QString decodeComponent(QByteArray s) {
    // The plus signs go first: after percent-decoding, an encoded plus (%2B) would be taken for a
    // space as well. "a+b%2Bc" gives "a b+c".
    s.replace('+', ' ');
    return QUrl::fromPercentEncoding(s);
}

// Splits a query or an urlencoded form, keeping order and repeated names. Empty pieces are skipped
// and a name without '=' gets a null value: "a=1&&b" gives (a, 1) and (b, null).
QList<QPair<QString, QString>> decodePairs(const QByteArray& text) {
    QList<QPair<QString, QString>> out;
    for (const QByteArray& piece : text.split('&')) {
        if (piece.isEmpty())
            continue;
        const int eq = piece.indexOf('=');
        if (eq < 0)
            out.append({decodeComponent(piece), QString()});
        else
            out.append({decodeComponent(piece.left(eq)), decodeComponent(piece.mid(eq + 1))});
    }
    return out;
}

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Acknowledges what has arrived at once instead of after the kernel's delayed-ACK wait (about
// 40 ms). A client that sends a request's head and body in two writes with Nagle's algorithm on
// (the Qt network access manager does for every POST) holds the body until the head is
// acknowledged, so each POST would wait that long for nothing. Linux leaves quick-ACK mode by
// itself, so it is set again after every read.
void acknowledgeAtOnce(QTcpSocket* socket) {
#ifdef Q_OS_LINUX
    const int one = 1;
    ::setsockopt(int(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
#else
    Q_UNUSED(socket);
#endif
}

QByteArray headerParam(const QByteArray& header, const QByteArray& name) {
    // name="value" or name=value inside a header such as Content-Disposition.
    const QByteArray key = name + '=';
    int i = 0;
    while ((i = header.indexOf(key, i)) >= 0) {
        // The match must begin the header or follow a space or ';'. Otherwise a search for name
        // would also stop inside filename=.
        if (i == 0 || header[i - 1] == ' ' || header[i - 1] == ';') {
            int start = i + key.size();
            if (start < header.size() && header[start] == '"') {
                const int end = header.indexOf('"', start + 1);
                // Without a closing quote the length is -1, which makes mid() take the rest.
                return header.mid(start + 1, end < 0 ? -1 : end - start - 1);
            }
            int end = header.indexOf(';', start);
            return header.mid(start, end < 0 ? -1 : end - start).trimmed();
        }
        i += key.size();
    }
    return QByteArray();
}
} // namespace

QByteArray HttpTestPart::bytes() const {
    if (spoolFile.isEmpty())
        return data;
    QFile f(spoolFile);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(spoolOffset))
        return QByteArray();
    // A negative length means up to the end of the file.
    return spoolLength < 0 ? f.readAll() : f.read(spoolLength);
}

// The first of several equal names wins. A null string can mean that the name is absent or that it
// came without '='.
QString HttpTestRequest::queryValue(const QString& name) const {
    for (const auto& p : query)
        if (p.first == name)
            return p.second;
    return QString();
}

QString HttpTestRequest::formValue(const QString& name) const {
    for (const auto& p : form)
        if (p.first == name)
            return p.second;
    return QString();
}

QStringList HttpTestRequest::formNames() const {
    QStringList names;
    for (const auto& p : form)
        names << p.first;
    return names;
}

HttpTestReply HttpTestReply::json(const QByteArray& body, int status) {
    HttpTestReply r;
    r.status = status;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json;charset=UTF-8")));
    return r;
}

HttpTestReply HttpTestReply::redirect(const QByteArray& location, int status) {
    HttpTestReply r;
    r.status = status;
    r.body = "moved";
    r.headers.append(qMakePair(QByteArray("Location"), location));
    return r;
}

HttpTestServer::HttpTestServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &HttpTestServer::onNewConnection);
}

HttpTestServer::~HttpTestServer() {
    for (auto it = m_conns.begin(); it != m_conns.end(); ++it) {
        // The sockets can outlive this body. Cutting their signals to this object first keeps the
        // disconnected handler from touching m_conns while it is being emptied or after it is
        // gone.
        it.key()->disconnect(this);
        delete it.value();
    }
    m_conns.clear();
}

// Port 0 lets the system choose a free port, so port() and baseUrl() are useful only after this
// has succeeded.
bool HttpTestServer::start() { return m_server->listen(QHostAddress(QHostAddress::LocalHost), 0); }

bool HttpTestServer::startTls() {
    if (m_server->isListening())
        return false;
    // The listener is replaced before it listens. The connection to newConnection went with the
    // old one and has to be made again.
    delete m_server;
    m_server = new TlsTestServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &HttpTestServer::onNewConnection);
    m_tls = true;
    return start();
}

quint16 HttpTestServer::port() const { return m_server->serverPort(); }

QString HttpTestServer::hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

QString HttpTestServer::baseUrl() const {
    return (m_tls ? QStringLiteral("https://") : QStringLiteral("http://")) + hostAndPort();
}

void HttpTestServer::script(const QString& path, const HttpTestReply& reply, const QByteArray& method) {
    scriptSequence(path, {reply}, method);
}

void HttpTestServer::scriptSequence(const QString& path, const QList<HttpTestReply>& replies,
                                    const QByteArray& method) {
    // The key is the method, a space and the path, as "POST /a". An empty method gives " /a",
    // which answer() tries when there is no entry for the request's own method. Scripting a key
    // again replaces its whole list.
    m_scripts[QString::fromLatin1(method) + QLatin1Char(' ') + path] = replies;
}

// Forgets scripts, responders and records; open connections, the spool paths and the spool file
// counter stay.
void HttpTestServer::clear() {
    m_scripts.clear();
    m_responders.clear();
    m_requests.clear();
    m_mismatches.clear();
}

QList<HttpTestRequest> HttpTestServer::requestsTo(const QString& path) const {
    QList<HttpTestRequest> out;
    for (const auto& r : m_requests)
        if (r.path == path)
            out.append(r);
    return out;
}

// Processes events while waiting, because requests are received in event handlers. It counts the
// requests recorded since the last clear(), not since this call.
bool HttpTestServer::waitForRequests(int n, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (m_requests.size() < n && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return m_requests.size() >= n;
}

void HttpTestServer::onNewConnection() {
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        // The tail of a large reply must not wait for the client's delayed acknowledgement.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_conns.insert(s, new Conn);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
        // take() removes the entry before the Conn is deleted, so later lookups find nothing. The
        // socket is only scheduled for deletion, as this runs inside its own signal.
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            delete m_conns.take(s);
            s->deleteLater();
        });
    }
}

// Also called without new data when a delayed, dripped or streamed reply ends: the loop then takes
// up requests that were buffered in the meantime. Requests sent back to back are so answered one
// after another, in order.
void HttpTestServer::onReadyRead(QTcpSocket* socket) {
    Conn* c = m_conns.value(socket);
    if (!c)
        return;
    c->buffer += socket->readAll();
    acknowledgeAtOnce(socket);
    // Answering may close the socket and drop its state, so look it up again each round.
    while ((c = m_conns.value(socket)) && !c->busy) {
        // A body on its way to a file comes before any search for a new request head, or its bytes
        // would be parsed as one.
        if (c->spool) {
            if (!continueSpool(socket, *c))
                return;
            continue;
        }
        HttpTestRequest req;
        if (!parseOne(*c, req)) {
            if (c->refuse) {
                c->refuse = false;
                // Stays set, so that what the client still sends of the refused body is not parsed
                // as requests.
                c->busy = true;
                socket->write(
                    "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            // parseOne() also returns false when it has just opened a spool. Body bytes that came
            // with the head are still in the buffer, and the next round writes them.
            if (c->spool)
                continue;
            return;
        }
        // Recorded and announced before the reply is looked up, so a directly connected slot can
        // still script the answer to this very request.
        m_requests.append(req);
        emit requestReceived(m_requests.size() - 1);
        answer(socket, req);
    }
}

// Cuts one request off the front of the buffer. False with the buffer untouched means that more
// bytes are needed, and the next read parses again from the head. False is also returned when the
// input was dropped as malformed, refused, or handed to a spool; the Conn tells the caller about
// the last two.
bool HttpTestServer::parseOne(Conn& c, HttpTestRequest& req) {
    const int headEnd = c.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = c.buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() < 3) {
        m_mismatches << QStringLiteral("malformed request line: ") + QString::fromLatin1(lines.value(0));
        c.buffer.clear();
        return false;
    }
    req.method = first[0];
    req.rawTarget = first[1];
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        // Names are kept in lower case, so the lookups below work however the client wrote them.
        if (colon > 0)
            req.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    int pos = headEnd + 4;
    const int early = req.rawTarget.indexOf('?');
    const QString earlyPath =
        QUrl::fromPercentEncoding(early < 0 ? req.rawTarget : req.rawTarget.left(early));
    // Decided from the head alone, before the body is complete. A chunked body gives no length in
    // advance and is gathered in memory instead.
    if (m_spoolPaths.contains(earlyPath) && req.headers.value("transfer-encoding").toLower() != "chunked") {
        const qint64 length = req.headers.value("content-length", "0").toLongLong();
        // The head leaves the buffer here, so what remains starts with the body, as
        // continueSpool() expects.
        c.buffer.remove(0, pos);
        req.path = earlyPath;
        if (early >= 0) {
            req.rawQuery = req.rawTarget.mid(early + 1);
            req.query = decodePairs(req.rawQuery);
        }
        // Refused by the announced length, before a file is made.
        if (length > m_spoolMax || length < 0) {
            c.refuse = true;
            c.buffer.clear();
            return false;
        }
        QDir().mkpath(m_spoolFolder);
        c.spool = std::make_unique<QFile>(
            QDir(m_spoolFolder).filePath(QStringLiteral("spool-%1.bin").arg(++m_spoolCount)));
        if (!c.spool->open(QIODevice::WriteOnly)) {
            m_mismatches << QStringLiteral("cannot write the spool file ") + c.spool->fileName();
            c.spool.reset();
            c.refuse = true;
            return false;
        }
        // A length of 0 also goes through the spool: continueSpool() then completes the request in
        // the next round without writing.
        c.spoolRemaining = length;
        c.spoolRequest = req;
        return false;
    }
    if (req.headers.value("transfer-encoding").toLower() == "chunked") {
        QByteArray body;
        for (;;) {
            const int lineEnd = c.buffer.indexOf("\r\n", pos);
            if (lineEnd < 0)
                return false;
            bool ok = false;
            // The size is hexadecimal and may be followed by an extension after ';': "1a;x" gives
            // 26.
            const int size = c.buffer.mid(pos, lineEnd - pos).split(';').value(0).trimmed().toInt(&ok, 16);
            if (!ok) {
                m_mismatches << QStringLiteral("bad chunk size");
                c.buffer.clear();
                return false;
            }
            // The size line, the data and both line ends must have arrived. For "5\r\nhello\r\n"
            // at pos 0, lineEnd is 1, so 1 + 2 + 5 + 2 = 10 bytes are needed and the next chunk
            // starts at 10.
            if (c.buffer.size() < lineEnd + 2 + size + 2)
                return false;
            if (size == 0) {
                // Skips the line end of the last size line and the empty line after it; the body
                // is taken to end without trailer fields.
                pos = lineEnd + 4;
                break;
            }
            body += c.buffer.mid(lineEnd + 2, size);
            pos = lineEnd + 2 + size + 2;
        }
        req.body = body;
    } else {
        // No Content-Length counts as 0, so a plain GET is complete with its head.
        const int length = req.headers.value("content-length", "0").toInt();
        if (c.buffer.size() < pos + length)
            return false;
        req.body = c.buffer.mid(pos, length);
        pos += length;
    }
    // Only this request is removed; bytes after it are the beginning of the next one.
    c.buffer.remove(0, pos);

    const int q = req.rawTarget.indexOf('?');
    req.path = QUrl::fromPercentEncoding(q < 0 ? req.rawTarget : req.rawTarget.left(q));
    if (q >= 0) {
        req.rawQuery = req.rawTarget.mid(q + 1);
        req.query = decodePairs(req.rawQuery);
    }
    parseBody(req);
    return true;
}

namespace {
// One part of a multipart body: its head fields and where its bytes lie in the body.
struct PartSpan {
    HttpTestPart part;
    int dataStart = 0;
    int dataEnd = 0;
};

// Finds the parts by position and leaves their data uncopied, so the same scan serves a body in
// memory and one mapped from a file. At a part without a proper end it notes a mismatch and
// returns the parts found before it.
QList<PartSpan> scanMultipart(const QByteArray& body, const QByteArray& boundary, QStringList& mismatches) {
    QList<PartSpan> spans;
    const QByteArray delim = "--" + boundary;
    int pos = body.indexOf(delim);
    while (pos >= 0) {
        pos += delim.size();
        // Two dashes right after a delimiter mark the closing one.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const int headEnd = body.indexOf("\r\n\r\n", pos);
        const int next = body.indexOf("\r\n" + delim, pos);
        // The part's head has to end before the next delimiter; otherwise the empty line found
        // belongs to a later part.
        if (headEnd < 0 || next < 0 || headEnd > next) {
            mismatches << QStringLiteral("truncated multipart body");
            break;
        }
        PartSpan span;
        for (const QByteArray& line : body.mid(pos, headEnd - pos).split('\n')) {
            const QByteArray l = line.trimmed();
            const int colon = l.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                span.part.name = QString::fromUtf8(headerParam(value, "name"));
                span.part.fileName = QString::fromUtf8(headerParam(value, "filename"));
            } else if (name == "content-type") {
                span.part.contentType = value;
            }
        }
        span.dataStart = headEnd + 4;
        // The line end before a delimiter belongs to the delimiter, so the data stops in front of
        // it.
        span.dataEnd = next;
        spans.append(span);
        // Steps over that line end onto the delimiter itself, which the top of the loop skips.
        pos = next + 2;
    }
    return spans;
}
} // namespace

// Fills form or parts by the content type; for other types only the raw body is there to look at.
void HttpTestServer::parseBody(HttpTestRequest& req) {
    const QByteArray type = req.headers.value("content-type");
    if (type.toLower().startsWith("application/x-www-form-urlencoded")) {
        req.form = decodePairs(req.body);
        return;
    }
    if (!type.toLower().startsWith("multipart/form-data"))
        return;
    const QByteArray boundary = headerParam(type, "boundary");
    if (boundary.isEmpty()) {
        m_mismatches << QStringLiteral("multipart without boundary");
        return;
    }
    for (PartSpan& span : scanMultipart(req.body, boundary, m_mismatches)) {
        span.part.data = req.body.mid(span.dataStart, span.dataEnd - span.dataStart);
        req.parts.append(span.part);
    }
}

bool HttpTestServer::continueSpool(QTcpSocket* socket, Conn& c) {
    // Never more than the body lacks, so a following request stays in the buffer: with 100 bytes
    // to go and 130 buffered, 100 are written and 30 remain.
    const qint64 n = qMin<qint64>(c.buffer.size(), c.spoolRemaining);
    if (n > 0 && c.spool->write(c.buffer.constData(), n) != n)
        m_mismatches << QStringLiteral("spool write failed");
    c.buffer.remove(0, int(n));
    c.spoolRemaining -= n;
    if (c.spoolRemaining > 0)
        return false;
    const QString file = c.spool->fileName();
    // Closed before parsing, because parseSpooledBody() opens the file by name and must find all
    // bytes in it. With the spool reset, the next round looks for a new head.
    c.spool->close();
    c.spool.reset();
    // Copied out of the Conn, since answering may close the socket and delete c.
    HttpTestRequest req = c.spoolRequest;
    c.spoolRequest = HttpTestRequest();
    parseSpooledBody(req, file);
    m_requests.append(req);
    emit requestReceived(m_requests.size() - 1);
    answer(socket, req);
    return true;
}

void HttpTestServer::parseSpooledBody(HttpTestRequest& req, const QString& file) {
    QFile f(file);
    const QByteArray type = req.headers.value("content-type");
    const QByteArray boundary = headerParam(type, "boundary");
    // Only a multipart body is taken apart, and an empty file cannot be mapped. In the other cases
    // the request is still recorded, but without parts and with an empty body.
    if (!type.toLower().startsWith("multipart/form-data") || boundary.isEmpty() ||
        !f.open(QIODevice::ReadOnly) || f.size() == 0)
        return;
    uchar* mapped = f.map(0, f.size());
    if (!mapped) {
        m_mismatches << QStringLiteral("cannot map the spool file");
        return;
    }
    // The parts are found in the mapped file; of the file part only its place is kept.
    const QByteArray body =
        QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), int(qMin<qint64>(f.size(), INT_MAX)));
    for (PartSpan& span : scanMultipart(body, boundary, m_mismatches)) {
        span.part.spoolFile = file;
        span.part.spoolOffset = span.dataStart;
        span.part.spoolLength = span.dataEnd - span.dataStart;
        // mid() copies the bytes, so data stays valid after the file is unmapped.
        if (span.part.name != QLatin1String("file"))
            span.part.data = body.mid(span.dataStart, span.dataEnd - span.dataStart);
        req.parts.append(span.part);
    }
    f.unmap(mapped);
}

// Paths add up over several calls, while the folder and the limit of the latest call hold for all
// of them.
void HttpTestServer::spoolBodies(const QStringList& paths, const QString& folder, qint64 maxBody) {
    for (const QString& p : paths)
        if (!m_spoolPaths.contains(p))
            m_spoolPaths << p;
    m_spoolFolder = folder;
    m_spoolMax = maxBody;
}

// Sends a stretch of a file piece by piece: each bytesWritten signal lets the pump top up the
// socket's queue, so the file is not loaded whole.
void HttpTestServer::streamFile(QTcpSocket* socket, const QByteArray& head, const HttpTestReply& reply) {
    Conn* c = m_conns.value(socket);
    auto file = std::make_shared<QFile>(reply.bodyFile);
    if (!c || !file->open(QIODevice::ReadOnly) || !file->seek(reply.bodyFileOffset)) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    c->busy = true;
    socket->write(head);
    auto left = std::make_shared<qint64>(reply.bodyFileLength);
    QPointer<QTcpSocket> guard(socket);
    auto pump = std::make_shared<std::function<void()>>();
    *pump = [this, guard, file, left, pump] {
        if (!guard)
            return;
        // Reads up to 1 MiB at a time while less than 4 MiB is queued, so the queue stays below 5
        // MiB.
        while (*left > 0 && guard->bytesToWrite() < (4 << 20)) {
            const QByteArray chunk = file->read(qMin<qint64>(1 << 20, *left));
            // The file ended before the asked length or could not be read; the stream stops here.
            if (chunk.isEmpty()) {
                *left = 0;
                break;
            }
            guard->write(chunk);
            *left -= chunk.size();
        }
        if (*left > 0)
            return;
        QObject::disconnect(guard, &QTcpSocket::bytesWritten, this, nullptr);
        if (Conn* conn = m_conns.value(guard)) {
            conn->busy = false;
            // Left to the event loop, because the pump can run inside onReadyRead() itself, by way
            // of answer(), or inside a socket signal.
            QTimer::singleShot(0, this, [this, guard] {
                if (guard)
                    onReadyRead(guard);
            });
        }
        *pump = nullptr; // ends the cycle of the function holding itself
    };
    // Connected before the first run, as a short file may be finished in that run, which then
    // removes this connection.
    connect(socket, &QTcpSocket::bytesWritten, this, [pump] {
        if (*pump)
            (*pump)();
    });
    (*pump)();
}

void HttpTestServer::respond(const QString& path, Responder responder) {
    m_responders.insert(path, std::move(responder));
}

void HttpTestServer::answer(QTcpSocket* socket, const HttpTestRequest& req) {
    // A responder goes before any script for its path, whatever the method.
    const auto responder = m_responders.constFind(req.path);
    if (responder != m_responders.constEnd()) {
        sendReply(socket, responder.value()(req));
        return;
    }
    auto it = m_scripts.find(QString::fromLatin1(req.method) + QLatin1Char(' ') + req.path);
    if (it == m_scripts.end())
        it = m_scripts.find(QLatin1Char(' ') + req.path);
    if (it == m_scripts.end() || it->isEmpty()) {
        // Noted for the test to check, and answered all the same so that the client does not wait
        // for a reply.
        m_mismatches
            << QStringLiteral("unscripted request: %1 %2").arg(QString::fromLatin1(req.method), req.path);
        sendReply(socket, HttpTestReply::json("{\"result\":-1,\"msg\":\"not scripted\"}", 404));
        return;
    }
    // Replies are used up in order, but the last one stays: a script of A and B answers four
    // requests with A, B, B, B.
    const HttpTestReply reply = it->size() > 1 ? it->takeFirst() : it->first();
    sendReply(socket, reply);
}

// A delay comes first and can be combined with the other ways to reply. Of those the first that
// applies wins, in the order below: with a body file, for example, cutAfter and the drip settings
// have no effect.
void HttpTestServer::sendReply(QTcpSocket* socket, const HttpTestReply& reply) {
    Conn* c = m_conns.value(socket);
    if (!c)
        return;
    QPointer<QTcpSocket> guard(socket);
    if (reply.delayMs > 0 && !c->busy) {
        c->busy = true;
        HttpTestReply now = reply;
        // Without a delay in the copy, the second call goes on to send instead of waiting again.
        now.delayMs = 0;
        QTimer::singleShot(reply.delayMs, this, [this, guard, now] {
            if (!guard || !m_conns.contains(guard))
                return;
            m_conns.value(guard)->busy = false;
            sendReply(guard, now);
            // Takes up what was buffered during the delay, unless the reply has made the
            // connection busy again or closed it.
            onReadyRead(guard);
        });
        return;
    }
    if (reply.closeWithoutReply) {
        socket->disconnectFromHost();
        return;
    }
    const qint64 bodyLength = reply.bodyFile.isEmpty() ? reply.body.size() : reply.bodyFileLength;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    if (!reply.withoutLength)
        head += "Content-Length: " + QByteArray::number(bodyLength) + "\r\n";
    for (const auto& h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "\r\n";
    if (!reply.bodyFile.isEmpty()) {
        streamFile(socket, head, reply);
        return;
    }
    // Unless the length is left out, the head still announces the whole body: with 10 bytes and
    // cutAfter 4, the client is told 10 and gets 4. disconnectFromHost() closes only after the
    // queued bytes are written.
    if (reply.cutAfter >= 0) {
        c->busy = true;
        socket->write(head + reply.body.left(reply.cutAfter));
        socket->disconnectFromHost();
        return;
    }
    if (reply.stallAfter >= 0) {
        c->busy = true; // this connection never answers again
        // With 0 not even the head is sent. In both cases the socket stays open, so the client
        // meets its own timeout.
        if (reply.stallAfter > 0)
            socket->write(head + reply.body.left(reply.stallAfter));
        return;
    }
    if (reply.dripBytes > 0 && reply.dripIntervalMs > 0) {
        c->busy = true;
        socket->write(head);
        // A child of the socket, so it ends with it if the client leaves during the drip.
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        connect(timer, &QTimer::timeout, this, [this, guard, timer, sent, reply] {
            if (!guard)
                return;
            guard->write(reply.body.mid(*sent, reply.dripBytes));
            *sent += reply.dripBytes;
            // A body of 10 bytes with dripBytes 4 goes out as 4, 4 and 2, the first piece one
            // interval after the head. The count is then 12, hence the comparison with >=.
            if (*sent >= reply.body.size()) {
                timer->stop();
                timer->deleteLater();
                if (Conn* conn = m_conns.value(guard)) {
                    conn->busy = false;
                    onReadyRead(guard);
                }
            }
        });
        timer->start(reply.dripIntervalMs);
        return;
    }
    socket->write(head + reply.body);
}
