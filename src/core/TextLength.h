#pragma once

#include <QStringView>

// Message lengths as the gateway bills them: characters, not bytes or UTF-16 units. A character
// outside the Basic Multilingual Plane (an emoji) is one, and so is a line end, whether it is written
// CR, LF or CR LF.
namespace TextLength {

[[nodiscard]] qsizetype characters(QStringView text);

// The beginning of the text that holds at most count characters, never splitting one.
[[nodiscard]] QStringView prefix(QStringView text, qsizetype count);

} // namespace TextLength
