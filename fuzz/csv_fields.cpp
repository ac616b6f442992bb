// The rules that turn one line of an import file into fields, and the column numbers of the mapping, on any
// line, delimiter and qualifier.

#include "FuzzText.h"

#include "addressbook/CsvText.h"

#include <algorithm>
#include <vector>

namespace {

using FuzzText::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Bytes 0 and 1 the delimiter (UTF-16, low byte first); byte 2 the qualifier's length (up to 8 bytes of
    // UTF-8) and the qualifier; the rest the line, its first byte saying how it becomes text.
    if (size < 3)
        return 0;
    const QChar delimiter(static_cast<char16_t>(data[0] | data[1] << 8));
    const size_t qualifierLength = std::min<size_t>(data[2] % 9, size - 3);
    const QString qualifier =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(qualifierLength));
    const std::vector<uint8_t> rest(data + 3 + qualifierLength, data + size);

    const QByteArrayView bytes(rest.data(), static_cast<qsizetype>(rest.size()));
    const QString windows = CsvText::decodeWindows1252(bytes);
    check(windows.size() == bytes.size(), "Windows-1252 is one character per byte");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80 || byte >= 0xA0)
            check(windows[i].unicode() == byte, "Windows-1252 is Latin-1 outside 0x80 to 0x9F");
    }

    const QString line = FuzzText::fromBytes(rest.data(), rest.size());
    const QString prepared = CsvText::removeQualifier(line, qualifier);
    check(prepared.size() <= line.size(), "deleting the qualifier made the line longer");
    if (qualifier.isEmpty())
        check(prepared == line, "an empty qualifier changed the line");

    const QStringList fields = CsvText::splitFields(prepared, delimiter);
    std::vector<QStringView> views;
    CsvText::splitFields(prepared, delimiter, views);
    check(static_cast<size_t>(fields.size()) == views.size(), "the two ways of splitting differ in count");
    check(fields.isEmpty() == prepared.isEmpty(), "only an empty line has no fields");
    if (!fields.isEmpty()) {
        check(fields.join(delimiter) == prepared, "the fields do not make up the line");
        check(fields.size() == prepared.count(delimiter) + 1, "a field per delimiter and one more");
    }
    for (const int n : {-1, 0, 1, 2, static_cast<int>(fields.size()), static_cast<int>(fields.size()) + 1}) {
        const QString field = CsvText::field(fields, n);
        check(field == CsvText::field(views, n), "the two ways of splitting differ");
        check(n >= 1 || field.isEmpty(), "a field before the first");
        check(n <= fields.size() || field.isEmpty(), "a field after the last");
    }
    for (const QString& field : fields)
        check(CsvText::columnNumber(field) >= 0, "a negative column number");
    check(CsvText::columnNumber(line) >= 0, "a negative column number");
    return 0;
}
