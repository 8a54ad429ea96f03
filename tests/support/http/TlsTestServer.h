#pragma once
// A listening socket whose connections speak TLS with the small test-only certificate beside
// this file (for 127.0.0.1 and localhost). Clients trust it through trustTestCertificate().

#include <QSslCertificate>
#include <QTcpServer>

class TlsTestServer : public QTcpServer {
    Q_OBJECT
public:
    explicit TlsTestServer(QObject* parent = nullptr);

    static QSslCertificate certificate();
    // Adds the test certificate to the default trust of this process's TLS clients.
    static void trustTestCertificate();

protected:
    void incomingConnection(qintptr descriptor) override;
};
