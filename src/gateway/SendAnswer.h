#pragma once

#include <QString>

#include <optional>

// The gateway's answer to a send: "status code,message id". Every answer becomes a text the user sees.
struct SendAnswer
{
    // The first field ("100"), the whole answer when it holds no ",".
    QString code;
    // The second field, empty when there is none.
    QString messageId;
    // Code 100: the gateway took the message.
    bool accepted = false;
    // The status text of a listed code, else the answer (an error page included) as screenful(), to be
    // shown as plain text.
    QString text;

    // At most maxLines lines of at most maxLineLength characters fit a message box on any screen.
    static constexpr int maxLines = 20;
    static constexpr qsizetype maxLineLength = 160;

    [[nodiscard]] static SendAnswer read(const QString& answer);
    // The text of a listed status code (100 to 404), or nothing. The code must match whole.
    [[nodiscard]] static std::optional<QString> statusText(const QString& code);
    // The answer unchanged when it fits a message box; else its first lines, each cut to maxLineLength
    // characters, with "…" where something was left out and "\n" between the lines.
    [[nodiscard]] static QString screenful(const QString& answer);
    // The message for a send that got no answer, with the network's reason.
    [[nodiscard]] static QString failureText(const QString& errorText);
};
