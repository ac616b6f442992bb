/*
 * Converts a price answer to cents by dividing by 100, and multiplies such a price for several
 * message parts.
 */
#include "gateway/PriceText.h"

#include "core/NumberText.h"
#include "gateway/AnswerNumber.h"

namespace PriceText {

double centsPerSms(const QString& priceAnswer)
{
    return AnswerNumber::read(priceAnswer, AnswerNumber::Sign::NotNegative).value_or(0.0) / 100.0;
}

QString cents(double centsPerSms, int parts)
{
    return NumberText::plain(centsPerSms * parts);
}

} // namespace PriceText
