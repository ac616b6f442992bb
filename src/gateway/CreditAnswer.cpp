/*
 * Divides the number read from a credit answer by 10000 and appends the unit, an unreadable one
 * counting as 0.0.
 */
#include "gateway/CreditAnswer.h"

#include "core/NumberText.h"
#include "gateway/AnswerNumber.h"

namespace CreditAnswer {

QString labelText(const QString& answer)
{
    return NumberText::twoDecimals(AnswerNumber::read(answer, AnswerNumber::Sign::Any).value_or(0.0) / 10000.0) +
           QStringLiteral(" Euro");
}

} // namespace CreditAnswer
