#pragma once

#include <QString>

// The gateway answers a route's price in ten-thousandths of a Euro, like the credit: "790" is 7.9 ct
// per SMS. The route menus and the cost counters both read it through here, so that they always agree.
namespace PriceText {

// Cents for one SMS (one message part); an answer that is not a short number that is not negative
// gives 0. Read once, when the answer arrives.
[[nodiscard]] double centsPerSms(const QString& priceAnswer);

// Cents for the given number of parts at that price, as plain decimal text (7.9 and 2 parts give "15.8").
[[nodiscard]] QString cents(double centsPerSms, int parts);

} // namespace PriceText
