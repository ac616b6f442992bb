#include "mainwindow/MessageCounter.h"

#include "core/TextLength.h"
#include "gateway/GatewayType.h"
#include "gateway/PriceText.h"

#include <iterator>

namespace MessageCounter {

namespace {

constexpr int singlePart = 160;
// Beyond one part every part carries 153 characters, for at most seven parts.
constexpr int concatenatedPart = 153;
constexpr int maxParts = 7;
constexpr int longest = concatenatedPart * maxParts;

// The line is rebuilt at every keystroke: it is written into one buffer, numbers included, rather than
// put together from temporary strings.
void appendNumber(QString& line, qsizetype number)
{
    char16_t digits[24];
    char16_t* end = std::end(digits);
    char16_t* first = end;
    const bool negative = number < 0;
    // Negative digits, so that even the smallest number has its own digits.
    qsizetype rest = negative ? number : -number;
    do {
        *--first = static_cast<char16_t>(u'0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        *--first = u'-';
    line.append(QStringView(first, end));
}

// "SMS <part>/<parts> - Noch <left> Zeichen"
QString partsAndLeft(qsizetype part, qsizetype parts, qsizetype left)
{
    QString line;
    line.reserve(64);
    line.append(u"SMS ");
    appendNumber(line, part);
    line.append(u'/');
    appendNumber(line, parts);
    line.append(u" - Noch ");
    appendNumber(line, left);
    line.append(u" Zeichen");
    return line;
}

// " - Kosten: <cents> ct"
void appendCost(QString& line, double centsPerSms, int parts)
{
    line.append(u" - Kosten: ");
    line.append(PriceText::cents(centsPerSms, parts));
    line.append(u" ct");
}

QString onePart(double centsPerSms, qsizetype n)
{
    QString line = partsAndLeft(1, 1, singlePart - n);
    appendCost(line, centsPerSms, 1);
    return line;
}

QString sevenParts(double centsPerSms, qsizetype n)
{
    if (n >= longest)
        return partsAndLeft(maxParts, maxParts, longest - n);
    const int parts = n <= singlePart ? 1 : static_cast<int>((n + concatenatedPart - 1) / concatenatedPart);
    const int end = parts == 1 ? singlePart : parts * concatenatedPart;
    QString line = partsAndLeft(parts, maxParts, end - n);
    appendCost(line, centsPerSms, parts);
    return line;
}

} // namespace

std::optional<int> limit(Tab tab, const QString& route)
{
    const GatewayType* type = GatewayType::byCode(route);
    if (type == nullptr)
        return std::nullopt;
    const int characters = type->limit(tab == Tab::Standard ? GatewayType::Menu::Standard : GatewayType::Menu::Mass);
    if (characters == 0)
        return std::nullopt;
    return characters;
}

std::optional<QString> label(Tab tab, const QString& route, double centsPerSms, QStringView text)
{
    const std::optional<int> characters = limit(tab, route);
    if (!characters)
        return std::nullopt;
    const qsizetype n = TextLength::characters(text);
    if (tab == Tab::Mass) {
        QString line = onePart(centsPerSms, n);
        line.append(u" / SMS");
        return line;
    }
    if (*characters == longest)
        return sevenParts(centsPerSms, n);
    return onePart(centsPerSms, n);
}

} // namespace MessageCounter
