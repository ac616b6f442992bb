#include "core/TextLength.h"

namespace TextLength {

namespace {

// UTF-16 units that the character starting at i takes.
qsizetype unitsAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (i + 1 < text.size()) {
        if (c.isHighSurrogate() && text[i + 1].isLowSurrogate())
            return 2;
        if (c == QLatin1Char('\r') && text[i + 1] == QLatin1Char('\n'))
            return 2;
    }
    return 1;
}

} // namespace

qsizetype characters(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        ++count;
    return count;
}

QStringView prefix(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype taken = 0; taken < count && i < text.size(); ++taken)
        i += unitsAt(text, i);
    return text.first(i);
}

} // namespace TextLength
