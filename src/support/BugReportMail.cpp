/*
 * Turns a filled-in bug report form and data about the machine into a mail. compose() takes the
 * subject from the build's version numbers and the text from body(). The same mailbox is sender
 * and recipient, so the customer's address appears in the body alone, and only when an answer is
 * wanted.
 */
#include "support/BugReportMail.h"

#include "core/NumberText.h"
#include "core/VersionText.h"
#include "platform/SystemInformation.h"

#include "BuildSettings.h"

namespace BugReportMail {

QString subject(int major, int minor, int bug, int nonRelease)
{
    // The fourth number follows a dot: version text "2.00" with nonRelease 5 ends the subject in
    // "2.00.5".
    return QStringLiteral("BugReport aus Kvelta - ") + VersionText(major, minor, bug) + QLatin1Char('.') +
           QString::number(nonRelease);
}

QString body(const BugReportForm& form, const SystemInformation& system)
{
    // Lines end in a bare carriage return, without a line feed.
    const QChar cr(u'\r');
    QString text;
    text += form.category + cr;
    text += cr;
    text += form.subject + cr;
    text += cr;
    text += form.message + cr;
    text += cr;
    text += QStringLiteral("Systeminformationen:") + cr;
    text += QStringLiteral("OS-Name: ") + system.OSName() + cr;
    text += QStringLiteral("64Bit Windows: ") +
            (system.Is64bitWindows() ? QStringLiteral("True") : QStringLiteral("False")) + cr;
    text += QStringLiteral("CPU: ") + system.CPUBrandString() + cr;
    text += QStringLiteral("Physical RAM: ") + NumberText::plain(system.PhysicalRAM()) + cr;
    text += QStringLiteral("Available RAM: ") + NumberText::plain(system.AvailableRAM()) + cr;
    // Comes last and has no line end, so anything appended after it would run on from the address.
    if (form.answer)
        text += QStringLiteral("Kunde möchte eine Antwort. E-Mailadresse des Kunden: ") + form.email;
    return text;
}

EmailMessage compose(const BugReportForm& form, const SystemInformation& system, const QString& mailbox)
{
    EmailMessage mail;
    mail.fromAddress = mailbox;
    mail.subject = subject(BuildSettings::MajorVersion, BuildSettings::MinorVersion, BuildSettings::BugVersion,
                           BuildSettings::NonReleaseVersion);
    mail.bodyPlainText = body(form, system);
    mail.appendHeader("X-Mailer", QStringLiteral("Halvorn IT - Bug Reporting Utility"));
    mail.addRecipient(mailbox);
    return mail;
}

} // namespace BugReportMail
