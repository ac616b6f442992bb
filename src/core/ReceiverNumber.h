#pragma once

#include <QString>

namespace ReceiverNumber {

// Brings a phone number handed over by another program into the international form the gateway expects:
// only digits, "*" and "#" are kept (no letter, blank, control or invisible character that would make the
// receiver box show one number and send another), and the number is written with "0049" in front. A number
// that begins with an international prefix ("+" or "00") and another country's code than 49 keeps its
// country and gets "00" in front instead. A "#" is kept only at the end, as in a service code: inside the
// receiver box's text it would start a contact's number.
[[nodiscard]] QString normalise(const QString& number);

} // namespace ReceiverNumber
