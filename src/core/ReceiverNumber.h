#pragma once

#include <QString>

namespace ReceiverNumber {

// Brings a phone number handed over by another program into the form the gateway expects for German
// numbers: only digits, "+", "*" and "#" are kept (no letter, blank, control or invisible character
// that would make the receiver box show one number and send another), "+" is dropped, then the number
// is written with "0049" in front. Only the German country code is recognised. A "#" is kept only at
// the end, as in a service code: inside the receiver box's text it would start a contact's number.
[[nodiscard]] QString normalise(const QString& number);

} // namespace ReceiverNumber
