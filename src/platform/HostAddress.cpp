/*
 * Recognises IP addresses in text without looking up names. Both public functions rest on parse(),
 * so "localhost" is Family::None and not a loopback address.
 */
#include "platform/HostAddress.h"

#include <array>
#include <cstring>

#include <arpa/inet.h>

namespace {

struct Parsed
{
    HostAddress::Family family = HostAddress::Family::None;
    // In network order: four bytes of IPv4, sixteen of IPv6.
    std::array<unsigned char, 16> bytes{};
};

Parsed parse(const QString& host)
{
    Parsed parsed;
    // inet_pton stops at a zero byte, so text containing one is refused; otherwise only the part
    // before it would be judged.
    const QByteArray text = host.toLatin1();
    if (host.isEmpty() || text.size() != host.size() || text.contains('\0'))
        return parsed;
    if (inet_pton(AF_INET, text.constData(), parsed.bytes.data()) == 1) {
        parsed.family = HostAddress::Family::IPv4;
        return parsed;
    }
    // A zone names the interface of a link-local address; the address is what comes before it.
    const qsizetype zone = text.indexOf('%');
    const QByteArray address = zone < 0 ? text : text.left(zone);
    // "fe80::1%eth0" is read as "fe80::1", while "%eth0" and "fe80::1%" are refused for lacking an
    // address or a zone name.
    if (zone != 0 && zone != text.size() - 1 && inet_pton(AF_INET6, address.constData(), parsed.bytes.data()) == 1)
        parsed.family = HostAddress::Family::IPv6;
    return parsed;
}

} // namespace

HostAddress::Family HostAddress::family(const QString& host)
{
    return parse(host).family;
}

bool HostAddress::isLoopback(const QString& host)
{
    const Parsed parsed = parse(host);
    switch (parsed.family) {
    case Family::None:
        return false;
    case Family::IPv4:
        return parsed.bytes[0] == 127;
    case Family::IPv6:
        break;
    }
    // An IPv4 address within IPv6 has its four bytes after the twelve of the prefix, so index 12
    // holds its first number: 127 for ::ffff:127.0.0.1.
    static constexpr std::array<unsigned char, 16> loopback = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static constexpr std::array<unsigned char, 12> mappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return parsed.bytes == loopback ||
           (std::memcmp(parsed.bytes.data(), mappedPrefix.data(), mappedPrefix.size()) == 0 && parsed.bytes[12] == 127);
}
