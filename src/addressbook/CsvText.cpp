/*
 * Turns the bytes of an import line into numbered fields. The bytes become a string or go straight
 * to UTF-8, both by one table for 0x80 to 0x9F; the qualifier is deleted, and only then is the
 * line split at the delimiter. The split into views copies no text, so the line that was split
 * must outlive its fields.
 */
#include "addressbook/CsvText.h"

#include "core/NumberText.h"

#include <array>
#include <cmath>
#include <limits>

namespace CsvText {

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> windows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    // One byte gives exactly one UTF-16 unit, so the size is known beforehand and the loop fills
    // every place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? QChar(windows1252High[byte - 0x80u]) : QChar(byte);
    }
    return text;
}

char* windows1252ToUtf8(QByteArrayView bytes, char* out)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *out++ = c;
            continue;
        }
        // Every character here lies below 0x10000 and so needs three bytes at most, which is the
        // room the caller provides. 0xE4 stays 0xE4 and gives C3 A4; 0x80 becomes 0x20AC and gives
        // E2 82 AC.
        const char16_t character = byte < 0xA0 ? windows1252High[byte - 0x80u] : char16_t(byte);
        if (character < 0x800) {
            *out++ = static_cast<char>(0xC0 | (character >> 6));
        } else {
            *out++ = static_cast<char>(0xE0 | (character >> 12));
            *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        }
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    }
    return out;
}

QString removeQualifier(const QString& line, const QString& qualifier)
{
    if (qualifier.isEmpty())
        return line;
    QString prepared = line;
    prepared.remove(qualifier, Qt::CaseInsensitive);
    return prepared;
}

QStringList splitFields(const QString& line, QChar delimiter)
{
    std::vector<QStringView> views;
    splitFields(line, delimiter, views);
    QStringList fields;
    fields.reserve(static_cast<qsizetype>(views.size()));
    // The views point into line; the fields returned have to own their text.
    for (const QStringView view : views)
        fields.append(view.toString());
    return fields;
}

void splitFields(QStringView line, QChar delimiter, std::vector<QStringView>& fields, size_t maxFields)
{
    fields.clear();
    if (line.isEmpty())
        return;
    qsizetype start = 0;
    // With ';' the line "a;;b;" gives "a", "", "b" and "": after the last delimiter start equals
    // the line's length, nothing more is found, and the empty rest is added. Once maxFields is
    // reached, the rest of the line is not even searched.
    while (fields.size() < maxFields) {
        const qsizetype end = line.indexOf(delimiter, start);
        if (end < 0) {
            fields.push_back(line.sliced(start));
            return;
        }
        fields.push_back(line.sliced(start, end - start));
        start = end + 1;
    }
}

QString field(const QStringList& fields, int n)
{
    if (n < 1 || n > fields.size())
        return {};
    return fields.at(n - 1);
}

QStringView field(const std::vector<QStringView>& fields, int n)
{
    // 0 is turned away here, before n - 1 could fall below the first field.
    if (n < 1 || static_cast<size_t>(n) > fields.size())
        return {};
    return fields[static_cast<size_t>(n - 1)];
}

int columnNumber(const QString& cell)
{
    const double number = NumberText::leadingNumber(cell);
    // Checked before the cast, as converting a double outside the range of int is undefined in
    // C++. -1, infinity and NaN all give 0.
    if (!std::isfinite(number) || number < 0 || number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(number);
}

} // namespace CsvText
