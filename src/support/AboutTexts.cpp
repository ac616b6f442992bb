/*
 * Builds the about window's texts and link targets from configured strings, shortening what is
 * shown but not what is opened.
 */
#include "support/AboutTexts.h"

namespace {

QString withoutScheme(const QString& address)
{
    const qsizetype separator = address.indexOf(QLatin1String("://"));
    return separator < 0 ? address : address.mid(separator + 3);
}

} // namespace

namespace AboutTexts {

QString versionLine(const QString& versionText)
{
    return QStringLiteral("Kvelta Version ") + versionText;
}

Link contactMail(const QString& mailbox)
{
    return {QStringLiteral("eMail: ") + mailbox, QUrl(QStringLiteral("mailto:") + mailbox)};
}

Link serviceWeb(const QString& serviceBaseUrl)
{
    return {QStringLiteral("Web: ") + withoutScheme(serviceBaseUrl), QUrl(serviceBaseUrl + QLatin1Char('/'))};
}

Link makerWeb(const QString& makerWebUrl)
{
    QString shown = withoutScheme(makerWebUrl);
    // Drops a single closing slash from the label; the link keeps it.
    if (shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    return {QStringLiteral("Web: ") + shown, QUrl(makerWebUrl)};
}

} // namespace AboutTexts
