/*
 * Turns a composed message into the bytes for a mail server. transferForm() writes the header
 * lines, passing the free text through headerLine(), and then the body from bodyOnTheWire() as
 * wrapped base64.
 */
#include "platform/EmailMessage.h"

namespace {

// The longest encoded line MIME allows, without its CR LF.
constexpr qsizetype base64LineLength = 76;

// A header value on one line: line breaks would start new header lines of the sender's choosing.
QByteArray headerValue(const QString& value)
{
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    for (const QChar c : oneLine)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        return oneLine.toLatin1();
    // The whole value becomes one encoded word: "é" is the bytes C3 A9 and gives
    // "=?UTF-8?B?w6k=?=".
    return "=?UTF-8?B?" + oneLine.toUtf8().toBase64() + "?=";
}

QByteArray headerLine(const QByteArray& name, const QString& value)
{
    return name + ": " + headerValue(value) + "\r\n";
}

} // namespace

QByteArray EmailMessage::bodyOnTheWire() const
{
    QString body = bodyPlainText;
    // Pairs are folded to LF first; otherwise the CR and the LF of one pair would each become a
    // line end and double it.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return body.toUtf8();
}

QByteArray EmailMessage::transferForm(const QDateTime& date, const QByteArray& messageId) const
{
    QByteArray message;
    message += headerLine("Date", date.toString(Qt::RFC2822Date));
    message += headerLine("From", fromAddress);
    message += headerLine("To", recipients.join(QStringLiteral(", ")));
    message += headerLine("Subject", subject);
    message += "Message-ID: <" + messageId + ">\r\n";
    for (const auto& [name, value] : headers)
        message += headerLine(name, value);
    message += "MIME-Version: 1.0\r\n"
               "Content-Type: text/plain; charset=UTF-8\r\n"
               "Content-Transfer-Encoding: base64\r\n"
               "\r\n";
    const QByteArray encoded = bodyOnTheWire().toBase64();
    // 100 encoded characters give lines of 76 and 24; an empty body gives none.
    for (qsizetype at = 0; at < encoded.size(); at += base64LineLength)
        message += encoded.mid(at, base64LineLength) + "\r\n";
    return message;
}
