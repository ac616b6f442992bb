#include "core/ReceiverNumber.h"

namespace ReceiverNumber {

QString normalise(const QString& number)
{
    QString digits;
    for (const QChar c : number) {
        if ((c >= u'0' && c <= u'9') || c == u'*' || c == u'#')
            digits.append(c);
    }
    qsizetype end = digits.size();
    while (end > 0 && digits.at(end - 1) == u'#')
        --end;
    const QString closing = digits.mid(end);
    digits.truncate(end);
    digits.remove(QLatin1Char('#'));
    digits.append(closing);

    if (digits.startsWith(QLatin1String("0049")))
        return digits;
    if (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.startsWith(QLatin1String("49")))
        return QStringLiteral("00") + digits;
    return QStringLiteral("0049") + digits;
}

} // namespace ReceiverNumber
