#pragma once

#include <QString>

// A row of the receiver box: the contact's name, " #", the number and "#". The standard send takes the
// number back out of whatever text the box holds.
namespace ReceiverEntry {

// The row of one contact; a missing name or number is the empty text.
[[nodiscard]] QString text(const QString& name, const QString& phone);
// The text between the first and the second "#", or everything after the first "#" when there is no
// second one; empty when the text holds no "#".
[[nodiscard]] QString numberPart(const QString& text);
// The receiver of the box's text: its number part, or the whole text when that part is empty.
// Nothing is trimmed.
[[nodiscard]] QString receiver(const QString& text);

} // namespace ReceiverEntry
