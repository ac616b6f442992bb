#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The one line that a later start sends to the running instance: "number " and the number in UTF-8, or
// "activate", each ended by "\n".
namespace SingleInstanceMessage {

// A message longer than this, line end included, is no message of ours.
constexpr qsizetype maxBytes = 4096;

// The running instance's answer once it has taken a message: until a start reads it, nothing was handed over.
inline constexpr char taken[] = "taken\n";

struct Message
{
    enum class Kind
    {
        Activate,
        Number
    };
    Kind kind = Kind::Activate;
    // The number as sent, for Kind::Number.
    QString number;
};

// The line for a number, or for the wish to be seen when there is none. Control characters are left out
// of the number: a line end would end the message early, and a number holds none anyway.
[[nodiscard]] QByteArray write(const std::optional<QString>& number);

// What a received line says. The line must end in "\n" and be at most maxBytes long; anything else, a
// line cut short or a command of another kind among them, says nothing.
[[nodiscard]] std::optional<Message> read(QByteArrayView line);

} // namespace SingleInstanceMessage
