#pragma once

#include <QByteArray>
#include <QString>

// Where an update image may come from: an https address, or a plain http one only on this machine's
// loopback address (where the tests serve it). Any other scheme, file: and ftp: included, is refused.
class DownloadAddress
{
public:
    [[nodiscard]] static bool isAllowed(const QString& address);
    // The protocols the transfer and each of its redirects may use, in libcurl's words: "https", and
    // "http,https" for a loopback address, whose redirects are checked again once the answer is in.
    [[nodiscard]] static QByteArray protocols(const QString& address);
};
