#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// One plain-text e-mail as the program composes it. The body keeps the program's own line ends (CR);
// transferForm() writes what goes to the mail server.
struct EmailMessage
{
    QString fromAddress;
    QStringList recipients;
    QString subject;
    QString bodyPlainText;
    // Extra header lines in the order they were added, e.g. X-Mailer.
    QList<std::pair<QByteArray, QString>> headers;

    void addRecipient(const QString& address) { recipients.append(address); }
    void appendHeader(const QByteArray& name, const QString& value) { headers.append({name, value}); }

    // The message as the server receives it: header lines (Date, From, To, Subject, Message-ID, the extra
    // headers, then the MIME lines), an empty line and the body. Every line ends in CR LF. The body's line
    // ends (CR, LF or CR LF) all become CR LF, and the body goes in UTF-8 encoded as base64, so that no
    // server changes a byte of it. Header values lose any line break; non-ASCII ones are encoded as UTF-8
    // words. messageId is without the angle brackets.
    [[nodiscard]] QByteArray transferForm(const QDateTime& date, const QByteArray& messageId) const;
    // The body with CR LF line ends, as the transfer form carries it before the encoding.
    [[nodiscard]] QByteArray bodyOnTheWire() const;
};
