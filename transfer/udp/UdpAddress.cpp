#include "transfer/udp/UdpAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

UdpAddress UdpAddress::fromHost(uint32_t hostIp, uint16_t hostPort) {
    UdpAddress a;
    a.ip = htonl(hostIp);
    a.port = htons(hostPort);
    return a;
}

UdpAddress UdpAddress::fromText(const QString& dotted, uint16_t hostPort) {
    in_addr in{};
    if (inet_pton(AF_INET, dotted.toLatin1().constData(), &in) != 1)
        return UdpAddress();
    UdpAddress a;
    a.ip = in.s_addr;
    a.port = htons(hostPort);
    return a;
}

UdpAddress UdpAddress::loopback(uint16_t hostPort) { return fromHost(INADDR_LOOPBACK, hostPort); }

UdpAddress UdpAddress::from(const sockaddr_in& s) {
    UdpAddress a;
    a.ip = s.sin_addr.s_addr;
    a.port = s.sin_port;
    return a;
}

void UdpAddress::to(sockaddr_in& s) const {
    std::memset(&s, 0, sizeof s);
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = ip;
    s.sin_port = port;
}

uint32_t UdpAddress::hostIp() const { return ntohl(ip); }

uint16_t UdpAddress::hostPort() const { return ntohs(port); }

QByteArray UdpAddress::ipText() const {
    char buf[INET_ADDRSTRLEN] = {};
    in_addr in{};
    in.s_addr = ip;
    inet_ntop(AF_INET, &in, buf, sizeof buf);
    return QByteArray(buf);
}

QByteArray UdpAddress::text() const { return ipText() + ':' + QByteArray::number(hostPort()); }
