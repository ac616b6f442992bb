#pragma once

#include <QString>

// The stored and sent texts use a carriage return as line end; Qt's controls use a line feed.
// Every crossing between the two goes through here.
namespace LineEnds {

// CR LF and lone CR become LF, for Qt controls and message boxes.
[[nodiscard]] QString toDisplay(const QString& text);
// LF (and CR LF) become CR, for the gateway, the database and the counters.
[[nodiscard]] QString fromDisplay(const QString& text);
// CR LF, lone CR and LF each become one blank, for a list row that shows a text of several lines on one.
[[nodiscard]] QString oneLine(const QString& text);

} // namespace LineEnds
