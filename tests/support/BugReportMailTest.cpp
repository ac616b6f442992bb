/*
 * Checks the wording and make-up of the bug report mail: subject, body and the composed message.
 * The expected texts are spelled out in full, except in the last test, which compares the mail
 * with subject() and body() and so relies on the tests before it for their wording.
 * FakeSystemInformation supplies fixed values, so the system lines don't depend on the machine
 * that runs the tests. Lines of the body end with a bare \r, and expected texts must keep to that.
 */
#include "support/BugReportMail.h"

#include "testkit/FakeSystemInformation.h"

#include "BuildSettings.h"

#include <gtest/gtest.h>

namespace {

// The system information lines of FakeSystemInformation as it starts.
const QString systemLines = QStringLiteral("Systeminformationen:\r"
                                           "OS-Name: Linux 6.1.0-28-amd64\r"
                                           "64Bit Windows: False\r"
                                           "CPU: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\r"
                                           "Physical RAM: 15936.02\r"
                                           "Available RAM: 9123.5\r");

// The minor and the bug number stand side by side without a dot, and the build number follows
// after one: 1, 2, 10 and 12 give 1.210.12. A build number of 0 is written out as well.
TEST(BugReportSubject, CarriesTheVersionAndTheBuildNumber)
{
    const struct
    {
        const char* name;
        int major, minor, bug, nonRelease;
        const char* subject;
    } cases[] = {
        {"2.0.0 build 5", 2, 0, 0, 5, "BugReport aus Kvelta - 2.00.5"},
        {"1.2.10 build 12", 1, 2, 10, 12, "BugReport aus Kvelta - 1.210.12"},
        {"2.1.3 build 0", 2, 1, 3, 0, "BugReport aus Kvelta - 2.13.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BugReportMail::subject(c.major, c.minor, c.bug, c.nonRelease), QString::fromUtf8(c.subject));
    }
}

TEST(BugReportBody, LinesForEachForm)
{
    // Ends with a space and has no \r, because the address follows on the same line and is the
    // last thing in the body.
    const QString answerLine = QStringLiteral("Kunde möchte eine Antwort. E-Mailadresse des Kunden: ");
    const struct
    {
        const char* name;
        BugReportForm form;
        // Category, subject and text are each followed by two \r, even when empty. With both
        // subject and text empty, the category is therefore followed by six \r before the system
        // lines.
        QString body;
    } cases[] = {
        {"all empty, no answer",
         {QStringLiteral("Absturz des Programms"), {}, {}, false, {}},
         QStringLiteral("Absturz des Programms\r\r\r\r\r\r") + systemLines},
        {"filled, no answer: the address stays out",
         {QStringLiteral("Sonstiges"), QStringLiteral("Fenster"), QStringLiteral("Zeile 1\rZeile 2"), false,
          QStringLiteral("kunde@example.org")},
         QStringLiteral("Sonstiges\r\rFenster\r\rZeile 1\rZeile 2\r\r") + systemLines},
        {"answer with an empty address: the line ends the body without a line end",
         {QStringLiteral("Absturz des Programms"), {}, {}, true, {}},
         QStringLiteral("Absturz des Programms\r\r\r\r\r\r") + systemLines + answerLine},
        {"answer with an address",
         {QStringLiteral("Wünsche für zukünftige Programmversionen"), QStringLiteral("Größer"),
          QStringLiteral("Bitte größere Schrift."), true, QStringLiteral("kunde@example.org")},
         QStringLiteral("Wünsche für zukünftige Programmversionen\r\rGrößer\r\rBitte größere Schrift.\r\r") +
             systemLines + answerLine + QStringLiteral("kunde@example.org")},
    };
    const FakeSystemInformation system;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BugReportMail::body(c.form, system), c.body);
    }
}

TEST(BugReportBody, SystemInformationAsTheSystemGivesIt)
{
    // These values differ from the starting ones in form: 8192 must appear without decimals, 0.125
    // with all of them, and a null CPU name must leave "CPU: " with its trailing space.
    FakeSystemInformation system;
    system.osName = QStringLiteral("Windows 10");
    system.is64bitWindows = true;
    system.cpuBrand = QString();
    system.physicalRam = 8192;
    system.availableRam = 0.125;
    const QString body = BugReportMail::body({QStringLiteral("Sonstiges"), {}, {}, false, {}}, system);
    // No answer is wanted here, so the system lines are the end of the body. On a mismatch the
    // whole body is printed.
    EXPECT_TRUE(body.endsWith(QStringLiteral("Systeminformationen:\r"
                                             "OS-Name: Windows 10\r"
                                             "64Bit Windows: True\r"
                                             "CPU: \r"
                                             "Physical RAM: 8192\r"
                                             "Available RAM: 0.125\r")))
        << body.toStdString();
}

TEST(BugReportMail, GoesFromTheMailboxToItselfWithTheVersionAsSubject)
{
    const FakeSystemInformation system;
    const BugReportForm form{QStringLiteral("Fehlermeldung des Programms"), QStringLiteral("Mein Betreff"),
                             QStringLiteral("Text"), true, QStringLiteral("kunde@example.org")};
    const EmailMessage mail = BugReportMail::compose(form, system, QStringLiteral("reports@example.net"));
    EXPECT_EQ(mail.fromAddress, QStringLiteral("reports@example.net"));
    EXPECT_EQ(mail.recipients, QStringList{QStringLiteral("reports@example.net")});
    EXPECT_EQ(mail.subject, BugReportMail::subject(BuildSettings::MajorVersion, BuildSettings::MinorVersion,
                                                   BuildSettings::BugVersion, BuildSettings::NonReleaseVersion));
    // The user's own subject belongs in the body; the mail's subject carries the version instead.
    EXPECT_FALSE(mail.subject.contains(QStringLiteral("Mein Betreff")));
    EXPECT_EQ(mail.bodyPlainText, BugReportMail::body(form, system));
    // Must be an ASSERT, since the next lines read headers[0].
    ASSERT_EQ(mail.headers.size(), 1);
    EXPECT_EQ(mail.headers[0].first, QByteArray("X-Mailer"));
    EXPECT_EQ(mail.headers[0].second, QStringLiteral("Halvorn IT - Bug Reporting Utility"));
}

} // namespace
