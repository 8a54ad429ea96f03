/*
 * Decides whether notice sounds can be heard by trying to connect to the local sockets a sound
 * client would use. answers picks the candidate paths from the environment and hands them one by
 * one to socketAccepts, where a completed connect is the whole test. play keeps the first verdict
 * for the life of the process, so a server started later goes unnoticed.
 */
#include "platform/SoundServer.h"

#include <QByteArray>
#include <QSound>
#include <QStringList>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool socketAccepts(const QString& path) {
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un addr{};
    // The path must leave room for the terminating zero that addr's zeroed bytes supply: with a
    // 108-byte sun_path, 107 bytes pass and 108 are refused.
    if (name.isEmpty() || size_t(name.size()) >= sizeof addr.sun_path)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    // Non-blocking, so a stalled server cannot hold up the caller.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A listener with a full backlog is still a server.
    const bool accepted =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN;
    ::close(fd);
    return accepted;
}

} // namespace

namespace SoundServer {

bool answers(const QProcessEnvironment& env, const QString& systemSocket) {
    const QString servers = env.value(QStringLiteral("PULSE_SERVER")).trimmed();
    if (!servers.isEmpty()) {
        for (QString address : servers.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // "{machine id}address" names the machine the address is good on.
            if (address.startsWith(QLatin1Char('{')))
                address = address.mid(address.indexOf(QLatin1Char('}')) + 1);
            if (address.startsWith(QLatin1String("unix:")))
                address = address.mid(5);
            // "{id}unix:/run/p" has become "/run/p" here and is tried; "tcp:host" does not start
            // with a slash and counts at once.
            if (!address.startsWith(QLatin1Char('/')) || socketAccepts(address))
                return true;
        }
        // A set PULSE_SERVER is final: the default sockets are not tried after it.
        return false;
    }
    QString runtime = env.value(QStringLiteral("PULSE_RUNTIME_PATH"));
    if (runtime.isEmpty() && env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/pulse");
    return (!runtime.isEmpty() && socketAccepts(runtime + QStringLiteral("/native"))) ||
           socketAccepts(systemSocket);
}

void play(const QString& resource) {
    static const bool found = [] {
        const bool yes = answers(QProcessEnvironment::systemEnvironment());
        if (!yes)
            qWarning("QuorVane: no sound server answers; notice sounds are not played in this session");
        return yes;
    }();
    if (found)
        QSound::play(resource);
}

} // namespace SoundServer
