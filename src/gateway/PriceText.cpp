#include "gateway/PriceText.h"

#include "core/NumberText.h"
#include "gateway/AnswerNumber.h"

namespace PriceText {

double centsPerSms(const QString& priceAnswer)
{
    return AnswerNumber::read(priceAnswer, AnswerNumber::Sign::NotNegative).value_or(0.0) / 100.0;
}

QString cents(const QString& priceAnswer, int parts)
{
    return NumberText::plain(centsPerSms(priceAnswer) * parts);
}

} // namespace PriceText
