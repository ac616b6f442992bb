#pragma once

#include <QString>

// The credit as the credit labels show it.
namespace CreditAnswer {

// The answer counts ten-thousandths of a Euro: "123456" gives "12,35 Euro" in a German locale. An
// answer that does not begin with a short number (an exponent or more than 15 digits included) gives
// "0,00 Euro".
[[nodiscard]] QString labelText(const QString& answer);

} // namespace CreditAnswer
