#include "core/ReceiverNumber.h"

namespace ReceiverNumber {

QString normalise(const QString& number)
{
    QString digits = number;
    digits.remove(QLatin1Char(' '));
    for (const QChar c : {u'/', u'-', u'+', u'(', u')'})
        digits.remove(c);
    if (digits.startsWith(QLatin1String("0049")))
        return digits;
    if (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.startsWith(QLatin1String("49")))
        return QStringLiteral("00") + digits;
    return QStringLiteral("0049") + digits;
}

} // namespace ReceiverNumber
