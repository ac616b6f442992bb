#pragma once

#include "gateway/GatewayType.h"

#include <QString>

#include <optional>

// What one price answer makes of its route: the route's menu row and, for a price, the new price.
struct PriceAnswer
{
    // Longest remaining-SMS text shown; a longer one is cut and ends in "…".
    static constexpr qsizetype maxRemainingLength = 20;

    // The route's label followed by "7.9 ct / SMS" or "250 verbleibende SMS".
    QString rowText;
    // Cents for one SMS when the answer is a price; nothing when it counts remaining SMS, so that the
    // counters go on with the last price.
    std::optional<double> centsPerSms;

    // An answer with "(" counts remaining SMS: the text after the first "(" up to the next ")" or "(".
    // Any other answer is a price, an error text included: 0 ct for anything but a short number that is not
    // negative (AnswerNumber).
    [[nodiscard]] static PriceAnswer read(const GatewayType& route, const QString& answer);
};
