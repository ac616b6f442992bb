#include "app/SingleInstanceMessage.h"

#include <QStringDecoder>

namespace SingleInstanceMessage {

namespace {

constexpr QByteArrayView numberCommand("number ");
constexpr QByteArrayView activateCommand("activate");

} // namespace

QByteArray write(const std::optional<QString>& number)
{
    if (!number)
        return activateCommand.toByteArray() + '\n';
    QString text = *number;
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
    if (line.startsWith(numberCommand)) {
        // QString::fromUtf8 would drop a U+FEFF that begins the number: the number arrives as it was sent.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return Message{Message::Kind::Number, utf8.decode(line.sliced(numberCommand.size()))};
    }
    return std::nullopt;
}

} // namespace SingleInstanceMessage
