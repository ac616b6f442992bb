#include "gateway/CreditAnswer.h"

#include "core/NumberText.h"

namespace CreditAnswer {

QString labelText(const QString& answer)
{
    return NumberText::twoDecimals(NumberText::leadingNumber(answer) / 10000.0) + QStringLiteral(" Euro");
}

} // namespace CreditAnswer
