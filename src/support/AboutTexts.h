#pragma once

#include <QString>
#include <QUrl>

// The about window's texts and the addresses its links open, made from the build's settings.
namespace AboutTexts {

// A link label's text and the address a press on it opens.
struct Link
{
    QString text;
    QUrl address;
};

// "Kvelta Version " and the version text ("2.00" for 2.0.0).
[[nodiscard]] QString versionLine(const QString& versionText);
// "eMail: " and the mailbox; opens a new mail to it.
[[nodiscard]] Link contactMail(const QString& mailbox);
// "Web: " and the service's address without its scheme; opens its home page (the address and "/").
[[nodiscard]] Link serviceWeb(const QString& serviceBaseUrl);
// "Web: " and the maker's address without its scheme and closing "/"; opens the address as it is.
[[nodiscard]] Link makerWeb(const QString& makerWebUrl);

} // namespace AboutTexts
