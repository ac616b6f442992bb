/*
 * Joins a contact's name and number into one text and cuts the number back out at its "#" marks.
 */
#include "core/ReceiverEntry.h"

namespace ReceiverEntry {

QString text(const QString& name, const QString& phone)
{
    return name + QLatin1String(" #") + phone + QLatin1Char('#');
}

QString numberPart(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char('#'));
    if (first < 0)
        return {};
    const qsizetype second = text.indexOf(QLatin1Char('#'), first + 1);
    // In "Ann #0171#" first is 4 and second is 9, so mid(5, 4) gives "0171".
    return second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
}

QString receiver(const QString& text)
{
    const QString number = numberPart(text);
    return number.isEmpty() ? text : number;
}

} // namespace ReceiverEntry
