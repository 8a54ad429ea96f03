#pragma once
// An IPv4 socket address with both numbers kept in network order, as the sockets take them.

#include <QByteArray>
#include <QString>
#include <cstdint>

struct sockaddr_in;

struct UdpAddress {
    uint32_t ip = 0;   // network order
    uint16_t port = 0; // network order

    static UdpAddress fromHost(uint32_t hostIp, uint16_t hostPort);
    // "a.b.c.d"; an invalid text gives the null address.
    static UdpAddress fromText(const QString& dotted, uint16_t hostPort);
    static UdpAddress loopback(uint16_t hostPort);
    static UdpAddress from(const sockaddr_in& a);
    void to(sockaddr_in& a) const;

    uint32_t hostIp() const;
    uint16_t hostPort() const;
    bool isNull() const { return ip == 0 && port == 0; }
    // "a.b.c.d"
    QByteArray ipText() const;
    // "a.b.c.d:port"
    QByteArray text() const;

    bool operator==(const UdpAddress& o) const { return ip == o.ip && port == o.port; }
    bool operator!=(const UdpAddress& o) const { return !(*this == o); }
    bool operator<(const UdpAddress& o) const { return ip != o.ip ? ip < o.ip : port < o.port; }
};
