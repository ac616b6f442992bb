#include "gateway/PriceText.h"

#include "core/NumberText.h"

namespace PriceText {

double centsPerSms(const QString& priceAnswer)
{
    return NumberText::leadingNumber(priceAnswer) / 100.0;
}

QString cents(const QString& priceAnswer, int parts)
{
    return NumberText::plain(centsPerSms(priceAnswer) * parts);
}

} // namespace PriceText
