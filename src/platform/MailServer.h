#pragma once

#include <QString>

// Where a mail goes: an SMTP server's host (a name or an address) and port.
struct MailServer
{
    QString host;
    int port = 25;

    // A setting's text: the host alone for port 25, or with its port, "host:port" ("[::1]:2525" for an
    // IPv6 address with a port).
    [[nodiscard]] static MailServer fromSetting(const QString& text);
};
