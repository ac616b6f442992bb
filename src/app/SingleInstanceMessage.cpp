#include "app/SingleInstanceMessage.h"

#include "core/Utf8Bytes.h"

namespace SingleInstanceMessage {

namespace {

constexpr QByteArrayView numberCommand("number ");
constexpr QByteArrayView activateCommand("activate");

} // namespace

QByteArray write(const std::optional<QString>& number)
{
    if (!number)
        return activateCommand.toByteArray() + '\n';
    // A half of a character becomes U+FFFD first, as in UTF-8: two halves that a control character parts would
    // else join into another character once it is gone.
    QString text = Utf8Bytes::toText(number->toUtf8());
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return numberCommand.toByteArray() + text.toUtf8() + '\n';
}

std::optional<Message> read(QByteArrayView line)
{
    if (line.size() > maxBytes || !line.endsWith('\n'))
        return std::nullopt;
    line.chop(1);
    if (line == activateCommand)
        return Message{Message::Kind::Activate, {}};
    if (line.startsWith(numberCommand))
        // A U+FEFF that begins the number stays: the number arrives as it was sent.
        return Message{Message::Kind::Number, Utf8Bytes::toText(line.sliced(numberCommand.size()))};
    return std::nullopt;
}

} // namespace SingleInstanceMessage
