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
    // Every UTF-16 unit counts, less the second unit of each surrogate pair and of each CR LF. The second unit
    // of either pair can begin neither, so the pairs never overlap and each unit only needs the one before it.
    // The counter line runs this at every keystroke: the loop has no branch (& rather than &&), so that the
    // compiler can take several units at once.
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype joined = 0;
    for (qsizetype i = 1; i < size; ++i) {
        const unsigned before = units[i - 1];
        const unsigned unit = units[i];
        const bool surrogatePair = ((before & 0xFC00) == 0xD800) & ((unit & 0xFC00) == 0xDC00);
        const bool crLf = (before == u'\r') & (unit == u'\n');
        joined += surrogatePair | crLf;
    }
    return size - joined;
}

QStringView prefix(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype taken = 0; taken < count && i < text.size(); ++taken)
        i += unitsAt(text, i);
    return text.first(i);
}

} // namespace TextLength
