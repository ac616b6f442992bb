#pragma once

#include <QString>

// Whether a host, as a URL or the mail server's setting names it, is an IP address and whether it is one of this
// machine. Read with the C library's parser: the program does without Qt Network, whose library, with the
// Kerberos and proxy libraries it brings along, cost every start about 5 ms and 2 MB of memory.
namespace HostAddress {

enum class Family
{
    // A name, or nothing that is an address.
    None,
    IPv4,
    IPv6
};

// IPv4 in the dotted form of four numbers; IPv6 in any of its forms, a zone ("%eth0") after it included.
[[nodiscard]] Family family(const QString& host);

// An address of this machine: 127.0.0.0/8, ::1, or an IPv4 one of those within IPv6 (::ffff:127.0.0.1).
[[nodiscard]] bool isLoopback(const QString& host);

} // namespace HostAddress
