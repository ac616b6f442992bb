// The import file as the wizard reads it: any bytes, read line by line in either encoding, each line split
// into fields as the preview and the import split it.

#include "FuzzText.h"

#include "addressbook/CsvFormat.h"
#include "addressbook/CsvLineReader.h"
#include "addressbook/CsvText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

using FuzzText::check;

const QString& importFile()
{
    static const QString path = QDir(FuzzText::scratchFolder()).filePath(QStringLiteral("import.csv"));
    return path;
}

// The lines the reader promises: the text split at CR LF, CR and LF, a line end after the last line starting no
// further one, and at least one line. A UTF-8 byte-order mark that begins a line is no part of it (as a file
// made of two files that each begin with one shows it).
QStringList expectedLines(const QString& text, CsvFormat::Encoding encoding)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    if (encoding == CsvFormat::Encoding::Utf8) {
        for (QString& line : lines) {
            if (line.startsWith(QChar(0xFEFF)))
                line.remove(0, 1);
        }
    }
    return lines;
}

struct Header
{
    CsvFormat::Encoding encoding = CsvFormat::Encoding::Windows;
    bool acrossBlocks = false;
    qint64 lead = 0;
    QChar delimiter = u';';
    QString qualifier;
    QByteArrayView rest;
};

Header readHeader(const uint8_t* data, size_t size)
{
    Header header;
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    if (bytes.size() < 5) {
        header.rest = bytes;
        return header;
    }
    const auto flags = static_cast<uint8_t>(bytes[0]);
    header.encoding = CsvFormat::encodingFor((flags & 1) != 0 ? QStringLiteral("UTF-8") : QStringLiteral("Windows"));
    header.acrossBlocks = (flags & 0x1E) == 0;
    header.lead = static_cast<uint8_t>(bytes[1]) % 65;
    header.delimiter =
        QChar(static_cast<char16_t>(static_cast<uint8_t>(bytes[2]) | static_cast<uint8_t>(bytes[3]) << 8));
    const qsizetype qualifierLength = std::min<qsizetype>(static_cast<uint8_t>(bytes[4]) % 5, bytes.size() - 5);
    header.qualifier = QString::fromUtf8(bytes.sliced(5, qualifierLength));
    header.rest = bytes.sliced(5 + qualifierLength);
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0: bit 0 UTF-8 instead of Windows-1252, bits 1 to 4 all clear: the content lies across the end of
    // the reader's first block, the lead byte saying how far; bytes 2 and 3 the delimiter (UTF-16, low byte
    // first); byte 4 the qualifier's length (up to 4 bytes of UTF-8) and the qualifier; the rest the file.
    const Header header = readHeader(data, size);
    const CsvFormat::Encoding encoding = header.encoding;
    const QChar delimiter = header.delimiter;
    const QString& qualifier = header.qualifier;
    const bool acrossBlocks = header.acrossBlocks;
    const qint64 lead = header.lead;
    const QByteArrayView content = header.rest;

    QByteArray bytes;
    if (acrossBlocks)
        bytes.fill('x', CsvLineReader::blockBytes - lead);
    bytes.append(content);
    {
        QFile file(importFile());
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the import file");
        check(file.write(bytes) == bytes.size(), "cannot write the import file");
    }

    QByteArrayView text = bytes;
    if (encoding == CsvFormat::Encoding::Utf8 && text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    const QString decoded =
        encoding == CsvFormat::Encoding::Utf8 ? QString::fromUtf8(text) : CsvText::decodeWindows1252(text);
    const QStringList expected = expectedLines(decoded, encoding);

    CsvLineReader reader(encoding);
    check(reader.open(importFile()), "the reader cannot open the file");
    QStringList lines;
    std::vector<QStringView> views;
    while (const std::optional<QString> line = reader.readLine()) {
        lines.append(*line);
        check(lines.size() <= expected.size(), "more lines than the file holds");
        const QString prepared = CsvText::removeQualifier(*line, qualifier);
        const QStringList fields = CsvText::splitFields(prepared, delimiter);
        CsvText::splitFields(prepared, delimiter, views);
        check(static_cast<size_t>(fields.size()) == views.size(), "the two ways of splitting differ in count");
        for (int n = 0; n <= fields.size() + 1; ++n)
            check(CsvText::field(fields, n) == CsvText::field(views, n), "the two ways of splitting differ", prepared);
        check(fields.isEmpty() == prepared.isEmpty(), "only an empty line has no fields");
        if (!fields.isEmpty())
            check(fields.join(delimiter) == prepared, "the fields do not make up the line", prepared);
    }
    check(reader.atEnd() && !reader.failed(), "the reader stopped early");
    check(lines == expected, "the lines differ from the file's", decoded.left(200));
    return 0;
}
