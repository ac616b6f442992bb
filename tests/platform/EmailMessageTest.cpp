/*
 * Compares the text that EmailMessage produces for sending with exact expected bytes. report()
 * builds a mail with fixed headers and a given body; bodyOnTheWire() gives that body as UTF-8 with
 * CR LF line ends, and transferForm() puts the headers before its base64 form. The time and the
 * message ID are passed in, so the result does not depend on the clock.
 */
#include "platform/EmailMessage.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The fixed offset of 3600 seconds gives +0100 in the Date header whatever time zone the machine
// is set to.
const QDateTime sentAt(QDate(2026, 12, 17), QTime(14, 5, 9), QTimeZone(3600));

EmailMessage report(const QString& body)
{
    EmailMessage mail;
    mail.fromAddress = QStringLiteral("reports@example.net");
    mail.addRecipient(QStringLiteral("reports@example.net"));
    mail.subject = QStringLiteral("BugReport aus Kvelta - 2.00.5");
    mail.bodyPlainText = body;
    mail.appendHeader("X-Mailer", QStringLiteral("Halvorn IT - Bug Reporting Utility"));
    return mail;
}

TEST(EmailTransferForm, HeadersThenTheBodyInBase64)
{
    // The header order is part of the comparison: the appended X-Mailer comes after Message-ID and
    // before the MIME headers. Each of the two CRs in the body becomes CR LF before the base64
    // encoding, and one more CR LF ends the encoded text.
    const QByteArray expected = "Date: 17 Dec 2026 14:05:09 +0100\r\n"
                                "From: reports@example.net\r\n"
                                "To: reports@example.net\r\n"
                                "Subject: BugReport aus Kvelta - 2.00.5\r\n"
                                "Message-ID: <1234@example.net>\r\n"
                                "X-Mailer: Halvorn IT - Bug Reporting Utility\r\n"
                                "MIME-Version: 1.0\r\n"
                                "Content-Type: text/plain; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: base64\r\n"
                                "\r\n" +
                                QByteArray("Grüße\r\n\r\nEnde").toBase64() + "\r\n";
    EXPECT_EQ(report(QStringLiteral("Grüße\r\rEnde")).transferForm(sentAt, "1234@example.net"), expected);
}

TEST(EmailTransferForm, EveryLineEndOfTheBodyBecomesCrLf)
{
    // CR LF has to count as one line end; treating its two characters separately would give an
    // empty line between a and b. A body without a final line end gets none added.
    const struct
    {
        const char* name;
        QString body;
        QByteArray wire;
    } cases[] = {
        {"CR", QStringLiteral("a\rb\r"), "a\r\nb\r\n"},
        {"LF", QStringLiteral("a\nb\n"), "a\r\nb\r\n"},
        {"CR LF", QStringLiteral("a\r\nb"), "a\r\nb"},
        {"empty lines", QStringLiteral("a\r\r\rb"), "a\r\n\r\n\r\nb"},
        {"no line end at all", QStringLiteral("ä"), "\xc3\xa4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(report(c.body).bodyOnTheWire(), c.wire);
    }
}

TEST(EmailTransferForm, LongBodiesGoInLinesOfAtMost76Characters)
{
    // 1000 letters, CR LF and the two bytes of ö make 1004 bytes, which is 1340 base64 characters
    // and so at least 18 lines.
    const QString body = QString(1000, QLatin1Char('x')) + QStringLiteral("\rö");
    const QByteArray form = report(body).transferForm(sentAt, "1@example.net");
    const qsizetype start = form.indexOf("\r\n\r\n") + 4;
    const QByteArray encoded = form.mid(start);
    ASSERT_TRUE(encoded.endsWith("\r\n"));
    QByteArray joined;
    // The final CR LF is cut off first, as it would otherwise yield an empty last piece. Splitting
    // at LF leaves a CR at the end of the other lines, which is removed before measuring.
    for (const QByteArray& line : encoded.chopped(2).split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        EXPECT_LE(text.size(), 76);
        EXPECT_FALSE(text.contains('\r'));
        joined += text;
    }
    EXPECT_EQ(QByteArray::fromBase64(joined), report(body).bodyOnTheWire());
}

TEST(EmailTransferForm, HeaderValuesStayOnTheirLine)
{
    EmailMessage mail = report(QStringLiteral("x"));
    mail.subject = QStringLiteral("Hallo\r\nBcc: someone@example.org");
    mail.appendHeader("X-Note", QStringLiteral("Grüße"));
    const QByteArray form = mail.transferForm(sentAt, "1@example.net");
    // CR and LF are each replaced by a space, hence the two spaces. Left in, they would end the
    // Subject line and turn the rest into a header of its own.
    EXPECT_TRUE(form.contains("\r\nSubject: Hallo  Bcc: someone@example.org\r\n"));
    EXPECT_FALSE(form.contains("\r\nBcc:"));
    EXPECT_TRUE(form.contains("\r\nX-Note: =?UTF-8?B?" + QByteArray("Grüße").toBase64() + "?=\r\n"));
}

} // namespace
