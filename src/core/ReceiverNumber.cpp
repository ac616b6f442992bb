#include "core/ReceiverNumber.h"

namespace ReceiverNumber {

namespace {

// The country code after an international prefix, when it is another country's than Germany's: what
// follows "+" or "00" and begins with a digit from 1 to 9 (no country code begins with 0) other than "49".
QString foreignCountryNumber(const QString& digits, bool plus)
{
    const QString rest = plus ? digits : digits.startsWith(QLatin1String("00")) ? digits.mid(2) : QString();
    if (rest.isEmpty() || rest.at(0) < u'1' || rest.at(0) > u'9' || rest.startsWith(QLatin1String("49")))
        return QString();
    return rest;
}

} // namespace

QString normalise(const QString& number)
{
    QString digits;
    bool plus = false;
    for (const QChar c : number) {
        if ((c >= u'0' && c <= u'9') || c == u'*' || c == u'#')
            digits.append(c);
        else if (c == u'+' && digits.isEmpty())
            plus = true;
    }
    qsizetype end = digits.size();
    while (end > 0 && digits.at(end - 1) == u'#')
        --end;
    const QString closing = digits.mid(end);
    digits.truncate(end);
    digits.remove(QLatin1Char('#'));
    digits.append(closing);

    const QString foreign = foreignCountryNumber(digits, plus);
    if (!foreign.isEmpty())
        return QStringLiteral("00") + foreign;
    if (digits.startsWith(QLatin1String("0049")))
        return digits;
    if (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.startsWith(QLatin1String("49")))
        return QStringLiteral("00") + digits;
    return QStringLiteral("0049") + digits;
}

} // namespace ReceiverNumber
