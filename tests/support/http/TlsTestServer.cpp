/*
 * Wraps accepted TCP connections in server-side TLS sockets before they join the pending queue, so
 * whoever takes them from there reads and writes plain bytes. Certificate and key are PEM files
 * under QV_TEST_CERT_DIR.
 */
#include "tests/support/http/TlsTestServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace {

QByteArray readTestFile(const char* name) {
    QFile f(QStringLiteral(QV_TEST_CERT_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TlsTestServer::TlsTestServer(QObject* parent) : QTcpServer(parent) {}

QSslCertificate TlsTestServer::certificate() {
    return QSslCertificate(readTestFile("test-cert.pem"), QSsl::Pem);
}

// Changes the process-wide default configuration. The contains() check keeps repeated calls from
// adding the certificate twice.
void TlsTestServer::trustTestCertificate() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> cas = config.caCertificates();
    if (!cas.contains(certificate())) {
        cas.append(certificate());
        config.setCaCertificates(cas);
        QSslConfiguration::setDefaultConfiguration(config);
    }
}

void TlsTestServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Read once, on the first connection, and then kept for the life of the process.
    static const QSslKey key(readTestFile("test-key.pem"), QSsl::Ec, QSsl::Pem);
    socket->setLocalCertificate(certificate());
    socket->setPrivateKey(key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    addPendingConnection(socket);
    socket->startServerEncryption();
}
