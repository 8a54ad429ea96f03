#pragma once
// A phone of a test account on the messaging server: a plain socket that speaks the frames the
// way the mobile client does (hello, login, online as an Android device) and then sends what a
// test asks for. The desktop client of the same account stays online beside it, so a test can
// play the user's second client. Runs on the thread that creates it; every call waits in a
// local event loop and reports failure instead of asserting.

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include "zul/ZulRecord.h"

class QTcpSocket;
namespace zul {
class ZulFrameReader;
}

class ZulTestPhone : public QObject {
    Q_OBJECT
public:
    struct Frame {
        quint32 command = 0;
        ZulRecord record;
    };

    explicit ZulTestPhone(QObject* parent = nullptr);
    ~ZulTestPhone() override;

    // Connects and goes online; false (with error() set) when a step is refused or takes longer
    // than `ms`.
    bool signIn(const QString& host, quint16 port, const QString& identifier, const QString& password,
                const QString& userId, int ms = 5000);
    // Sends `request` (its "id" is filled in) and waits for the answer of `answerCommand` with
    // that id; an empty record when none came in `ms`.
    ZulRecord ask(quint32 command, ZulRecord request, quint32 answerCommand, int ms = 5000);

    QString error() const { return m_error; }
    // Everything received, answers and pushes, in order.
    QList<Frame> received() const { return m_received; }

private:
    void onReadyRead();
    bool waitFor(quint32 command, uint id, int ms, ZulRecord* out);

    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<zul::ZulFrameReader> m_reader;
    QList<Frame> m_received;
    QString m_error;
    uint m_nextId = 1;
};
