#pragma once

#include <QString>

namespace ReceiverNumber {

// Brings a phone number handed over by another program into the form the gateway expects for German
// numbers: blanks and the characters "/", "-", "+", "(" and ")" are dropped, then the number is
// written with "0049" in front. Only the German country code is recognised; every other character
// stays as it is.
[[nodiscard]] QString normalise(const QString& number);

} // namespace ReceiverNumber
