#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>
#include <vector>

// The rules by which a line of an import file becomes fields. There is no quoting: a text qualifier, when
// one is used, is deleted wherever it occurs before the line is split, so a delimiter between qualifiers
// still separates two fields.
namespace CsvText {

// Windows-1252 with its whole table: 0x80 is the Euro sign; the five bytes the code page leaves undefined
// stand for the control characters of the same number, as Windows reads them.
[[nodiscard]] QString decodeWindows1252(QByteArrayView bytes);
// The same text written as UTF-8 at out, which has room for three bytes per byte; returns the end.
[[nodiscard]] char* windows1252ToUtf8(QByteArrayView bytes, char* out);

// The line with every occurrence of the qualifier deleted (letter case ignored, as all text comparisons
// of the program); an empty qualifier deletes nothing.
[[nodiscard]] QString removeQualifier(const QString& line, const QString& qualifier);

// The texts between the delimiters, untrimmed: two delimiters in a row give an empty field, a delimiter at
// the end an empty last field, a line without it one field; an empty line has no fields.
[[nodiscard]] QStringList splitFields(const QString& line, QChar delimiter);
// The same fields as views into the line, replacing what fields held; only the first maxFields of them, since
// a line may hold millions.
void splitFields(QStringView line, QChar delimiter, std::vector<QStringView>& fields,
                 size_t maxFields = std::numeric_limits<size_t>::max());

// Field number n counted from 1; 0, a negative number or one beyond the last field give the empty text.
[[nodiscard]] QString field(const QStringList& fields, int n);
[[nodiscard]] QStringView field(const std::vector<QStringView>& fields, int n);

// The column number a mapping cell holds: its leading whole number, 0 for a text that is no number.
[[nodiscard]] int columnNumber(const QString& cell);

} // namespace CsvText
