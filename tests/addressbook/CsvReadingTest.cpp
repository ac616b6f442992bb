/*
 * Checks the way from the bytes of a CSV file to numbered fields. CsvLineReader cuts a file into
 * decoded lines; CsvText decodes Windows-1252, takes the text qualifier out of a line, splits it
 * and hands out a field by its number. The CsvText tests work on texts in memory, while the
 * reader's fixture writes the given bytes to a temporary file and reads them back line by line.
 * Line ends and byte-order marks are also placed exactly on the borders of the blocks the reader
 * loads.
 */
#include "addressbook/CsvLineReader.h"
#include "addressbook/CsvText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(u(item));
    return out;
}

TEST(CsvWindows1252, DecodesTheWholeTable)
{
    struct Case
    {
        unsigned char byte;
        char16_t character;
    };
    // From 0x80 to 0x9F Windows-1252 differs from Latin-1: 0x80 is the euro sign U+20AC. 0x81 and
    // 0x8D have no character there and keep their number. From 0xA0 on, byte and code are equal,
    // as with 0xC4.
    const Case cases[] = {{0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
                          {0x92, 0x2019}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xC4, 0x00C4}, {0xDF, 0x00DF},
                          {0xFC, 0x00FC}, {0xFF, 0x00FF}, {0x00, 0x0000}};
    for (const Case& c : cases) {
        // Converted to int so that the trace shows a number and not an unprintable character.
        SCOPED_TRACE(static_cast<int>(c.byte));
        const char byte = static_cast<char>(c.byte);
        // The view gets its length explicitly, so the byte 0x00 counts as one character too and
        // does not end the text.
        const QString text = CsvText::decodeWindows1252(QByteArrayView(&byte, 1));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text.at(0).unicode(), c.character);
    }
    EXPECT_EQ(CsvText::decodeWindows1252("M\xfcller \x80 5"), u("Müller € 5"));
}

TEST(CsvFields, FollowTheSplittingRules)
{
    struct Case
    {
        const char* name;
        const char* line;
        const char* qualifier;
        char delimiter;
        QStringList fields;
    };
    // Traced for "##a#b##;c": removing each whole "##" leaves "a#b;c", which splits into "a#b" and
    // "c"; the single "#" stays. A delimiter at the end, as in "a;;b;", opens one more empty
    // field, yet a line with nothing in it gives no field at all.
    const Case cases[] = {
        {"four fields", "Maier;Hans;Bau AG;0049160", "", ';', list({"Maier", "Hans", "Bau AG", "0049160"})},
        {"a delimiter that does not occur gives the whole line", "Maier;Hans", "", ',', list({"Maier;Hans"})},
        {"empty fields are kept", "a;;b;", "", ';', list({"a", "", "b", ""})},
        {"an empty line has no fields", "", "", ';', list({})},
        {"fields are not trimmed", " a ; b ", "", ';', list({" a ", " b "})},
        {"a tab delimiter", "a\tb", "", '\t', list({"a", "b"})},
        {"quoted fields lose their quotes", "\"Maier\";\"\";\"Hans\"", "\"", ';', list({"Maier", "", "Hans"})},
        {"without the qualifier the quotes stay", "\"Maier\";\"Hans\"", "", ';', list({"\"Maier\"", "\"Hans\""})},
        {"a quoted delimiter still splits", "\"Bau, Stein\",x", "\"", ',', list({"Bau", " Stein", "x"})},
        {"a long qualifier goes only whole", "##a#b##;c", "##", ';', list({"a#b", "c"})},
        {"the qualifier ignores letter case", "xAx;XbX", "x", ';', list({"A", "b"})},
        {"a line of the qualifier alone has no fields", "\"\"", "\"", ';', list({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The qualifier goes first and the split sees no quotes any more. That is why "Bau, Stein"
        // in quotes comes apart at its comma, and why a line of two quotes ends up empty and
        // without fields.
        const QString prepared = CsvText::removeQualifier(u(c.line), u(c.qualifier));
        EXPECT_EQ(CsvText::splitFields(prepared, QLatin1Char(c.delimiter)), c.fields);
    }
}

TEST(CsvFields, NumbersOutsideTheLineGiveEmptyText)
{
    // Fields are counted from 1, so 0 and 3 both lie outside this line of two.
    const QStringList fields = list({"a", "b"});
    EXPECT_EQ(CsvText::field(fields, 1), u("a"));
    EXPECT_EQ(CsvText::field(fields, 2), u("b"));
    EXPECT_EQ(CsvText::field(fields, 0), QString());
    EXPECT_EQ(CsvText::field(fields, 3), QString());
    EXPECT_EQ(CsvText::field(fields, -1), QString());
    EXPECT_EQ(CsvText::field(QStringList(), 1), QString());

    // The digits at the start count and the rest is dropped: "2.9" gives 2. Without such digits,
    // with a minus sign or with a number too large the result is 0, a number for which field()
    // returns an empty text.
    const struct
    {
        const char* cell;
        int number;
    } numbers[] = {{"3", 3},   {"12", 12}, {" 4", 4}, {"2x", 2},         {"2.9", 2},
                   {"abc", 0}, {"", 0},    {"-1", 0}, {"99999999999", 0}};
    for (const auto& n : numbers)
        EXPECT_EQ(CsvText::columnNumber(u(n.cell)), n.number) << n.cell;
}

class CsvLineReaderTest : public ::testing::Test
{
protected:
    QStringList read(const QByteArray& bytes, CsvFormat::Encoding encoding = CsvFormat::Encoding::Windows)
    {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("lines.csv"));
        QFile file(path);
        // The same file name serves every call within a test, so the bytes of the call before have
        // to go.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing writes out what QFile still buffers; the reader opens the file by its path and
        // would otherwise miss it.
        file.close();
        CsvLineReader reader(encoding);
        EXPECT_TRUE(reader.open(path));
        QStringList lines;
        // The loop ends at nullopt, not at an empty text, because a blank line is a line too.
        while (const std::optional<QString> line = reader.readLine())
            lines.append(*line);
        // No further line could also mean a failed read. These two checks make sure that the file
        // was read to its end.
        EXPECT_TRUE(reader.atEnd());
        EXPECT_FALSE(reader.failed());
        return lines;
    }

    QTemporaryDir m_dir;
};

TEST_F(CsvLineReaderTest, EndsLinesAtCrLfAndCrLf)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // A line end closes a line and opens another only if something follows: "a\n" is one line,
    // "a\n\n" two. In "a\n\rb" the LF closes "a", the CR closes an empty line and "b" is the
    // third.
    const Case cases[] = {
        {"an empty file is one empty line", "", list({""})},
        {"one line without a line end", "a", list({"a"})},
        {"a line end after the last line starts no other", "a\nb\nc\n", list({"a", "b", "c"})},
        {"three lines without a last line end", "a\nb\nc", list({"a", "b", "c"})},
        {"CR LF", "a\r\nb\r\n", list({"a", "b"})},
        {"CR alone", "a\rb\r", list({"a", "b"})},
        {"a blank line in the middle", "a\n\nb", list({"a", "", "b"})},
        {"two line ends at the end give one empty line", "a\n\n", list({"a", ""})},
        {"LF CR is two line ends", "a\n\rb", list({"a", "", "b"})},
        {"a line end alone", "\r\n", list({""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.bytes), c.lines);
    }
}

TEST_F(CsvLineReaderTest, ReadsTheChosenEncoding)
{
    EXPECT_EQ(read("M\xfcller;\x80\r\n"), list({"Müller;€"}));
    // The same text as above in the other encoding: ü takes two bytes and the euro sign three,
    // where Windows-1252 needs one each.
    EXPECT_EQ(read("M\xc3\xbcller;\xe2\x82\xac\r\n", CsvFormat::Encoding::Utf8), list({"Müller;€"}));
    // The byte-order mark of a UTF-8 file is no text; read as Windows-1252 its bytes are letters.
    EXPECT_EQ(read("\xEF\xBB\xBFName;Vorname\nA;B", CsvFormat::Encoding::Utf8), list({"Name;Vorname", "A;B"}));
    // With the mark dropped nothing is left, and the result is the one empty line of an empty
    // file.
    EXPECT_EQ(read("\xEF\xBB\xBF", CsvFormat::Encoding::Utf8), list({""}));
    EXPECT_EQ(read("\xEF\xBB\xBFx"), list({"ï»¿x"}));
}

TEST_F(CsvLineReaderTest, LinesMayRunAcrossItsBlocks)
{
    // The reader takes 256 KB at a time: here the CR ends one block and its LF begins the next.
    const QByteArray first(256 * 1024 - 1, 'x');
    // As long as twenty blocks, so a single line has to be put together from many reads.
    const QByteArray huge(5 * 1024 * 1024, 'y');
    const QStringList lines = read(first + "\r\n" + huge + "\nz");
    // If the LF at the start of the second block counted as a line end of its own, an empty line
    // would make it four.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QString::fromLatin1(first));
    EXPECT_EQ(lines.at(1).size(), huge.size());
    EXPECT_EQ(lines.at(2), u("z"));
}

// U+FEFF is a byte-order mark only as the file's first character: the same bytes where a later block of the
// reader begins are text, a field's first character or one in its middle.
TEST_F(CsvLineReaderTest, TheByteOrderMarkIsDroppedOnlyAtTheStartOfTheFile)
{
    const qsizetype block = CsvLineReader::blockBytes;
    const QByteArray mark = "\xEF\xBB\xBF";
    // One character in the decoded text, three bytes in the file: the lengths below count it as 3
    // on the byte side.
    const QString text = QString(QChar(0xFEFF));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // The fill brings the bytes before the later mark to exactly one block. In the first case that
    // is 2 for "a;", block - 3 for the x and 1 for the LF; in the last, 3 + 2 + (block - 6) + 1.
    // In the second case the reader has to look past the block for an LF after the CR, and finds
    // the mark, which must survive.
    const Case cases[] = {
        {"a line that begins a block",
         "a;" + QByteArray(block - 3, 'x') + "\n" + mark + "Name;B\n",
         {u("a;") + QString(block - 3, u'x'), text + u("Name;B")}},
        {"after a CR that ends a block",
         "a;" + QByteArray(block - 3, 'x') + "\r" + mark + "Name\r\n",
         {u("a;") + QString(block - 3, u'x'), text + u("Name")}},
        {"in a field across two blocks",
         "a;" + QByteArray(block - 2, 'x') + mark + "y;B\n",
         {u("a;") + QString(block - 2, u'x') + text + u("y;B")}},
        {"a mark at the start and one at a block's",
         mark + "a;" + QByteArray(block - 6, 'x') + "\n" + mark + "\n",
         {u("a;") + QString(block - 6, u'x'), text}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = read(c.bytes, CsvFormat::Encoding::Utf8);
        // Stops the test on a wrong number of lines, since the loop below uses the index for both
        // lists.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines.at(i), c.lines.at(i)) << "line " << i;
    }
}

TEST(CsvLineReader, AFileThatCannotBeOpenedIsSaidSo)
{
    QTemporaryDir dir;
    CsvLineReader reader(CsvFormat::Encoding::Windows);
    EXPECT_FALSE(reader.open(QDir(dir.path()).filePath(QStringLiteral("fehlt.csv"))));
    // A reader without a file yields no line at all, whereas an empty file yields one empty line.
    EXPECT_FALSE(reader.readLine().has_value());
    // A folder is no file to read lines from.
    CsvLineReader folder(CsvFormat::Encoding::Windows);
    EXPECT_FALSE(folder.open(dir.path()));
}

} // namespace
