#include "addressbook/CsvColumnsTask.h"
#include "addressbook/CsvImportTask.h"
#include "addressbook/CsvPreviewTask.h"
#include "addressbook/CsvText.h"

#include "testkit/AddressbookRows.h"
#include "testkit/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace AddressbookRows;

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

class CsvTasks : public ::testing::Test
{
protected:
    QString file(const QByteArray& bytes)
    {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("import%1.csv").arg(++m_files));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    CsvFormat format(const QString& path, const char* qualifier = "", char delimiter = ';')
    {
        CsvFormat f;
        f.path = path;
        f.qualifier = u(qualifier);
        f.delimiter = QLatin1Char(delimiter);
        return f;
    }
    static void runToEnd(CooperativeTask& task)
    {
        task.Run();
        ASSERT_TRUE(QTest::qWaitFor([&] { return task.hasFinished(); }, 20000));
    }
    static std::vector<std::vector<QString>> rows(const CsvPreviewModel& preview)
    {
        std::vector<std::vector<QString>> out;
        const ContactRows& all = preview.rows();
        for (int row = 0; row < all.size(); ++row)
            out.push_back({all.field(row, ContactRows::Name), all.field(row, ContactRows::FirstName),
                           all.field(row, ContactRows::Company), all.field(row, ContactRows::Phone)});
        return out;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(CsvTasks, TheColumnTaskListsTheFirstLinesFields)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* qualifier;
        std::vector<QString> texts;
    };
    const Case cases[] = {
        {"four fields numbered from 1",
         "Name;Vorname;Firma;Handy\nA;B;C;D\n",
         "",
         {u("Name"), u("Vorname"), u("Firma"), u("Handy")}},
        {"with the qualifier", "\"Name\";\"Vorname\"\n", "\"", {u("Name"), u("Vorname")}},
        {"an empty first line lists none", "\nA;B\n", "", {}},
        {"an empty file lists none", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportColumnsModel columns;
        CsvColumnsTask task(columns);
        task.format = format(file(c.bytes), c.qualifier);
        runToEnd(task);
        EXPECT_TRUE(task.readable());
        ASSERT_EQ(columns.columns().size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(columns.columns()[i].number, static_cast<int>(i) + 1);
            EXPECT_EQ(columns.columns()[i].text, c.texts[i]);
        }
        if (c.texts.size() > 1) {
            EXPECT_EQ(columns.dragText(1), QStringLiteral("2\t") + c.texts[1]);
        }
    }
}

TEST_F(CsvTasks, AnUnreadableFileListsNothingAndSaysSo)
{
    ImportColumnsModel columns;
    CsvColumnsTask columnTask(columns);
    columnTask.format = format(QDir(m_dir.path()).filePath(QStringLiteral("fehlt.csv")));
    runToEnd(columnTask);
    EXPECT_FALSE(columnTask.readable());
    EXPECT_EQ(columns.rowCount(), 0);

    CsvPreviewModel preview;
    CsvPreviewTask previewTask(preview);
    previewTask.format = columnTask.format;
    runToEnd(previewTask);
    EXPECT_FALSE(previewTask.readable());
    EXPECT_EQ(preview.size(), 0);
}

TEST_F(CsvTasks, ThePreviewTakesEachCellFromItsMappedColumn)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        std::array<int, 4> mapping;
        std::vector<std::vector<QString>> rows;
    };
    const Case cases[] = {
        {"columns in another order",
         "a;b;c;d\ne;f;g;h",
         {2, 1, 4, 3},
         {{u("b"), u("a"), u("d"), u("c")}, {u("f"), u("e"), u("h"), u("g")}}},
        {"one column twice", "a;b\n", {1, 1, 2, 2}, {{u("a"), u("a"), u("b"), u("b")}}},
        {"no column and one beyond the line give empty cells",
         "a;b\nc\n",
         {0, 2, 3, 1},
         {{u(""), u("b"), u(""), u("a")}, {u(""), u(""), u(""), u("c")}}},
        {"a blank line gives four empty cells",
         "a;b\n\nc;d",
         {1, 2, 0, 0},
         {{u("a"), u("b"), u(""), u("")}, {u(""), u(""), u(""), u("")}, {u("c"), u("d"), u(""), u("")}}},
        {"an empty file gives one empty row", "", {1, 2, 3, 4}, {{u(""), u(""), u(""), u("")}}},
        {"umlauts of Windows-1252",
         "M\xfcller;J\xfcrgen\r\n",
         {1, 2, 0, 0},
         {{u("Müller"), u("Jürgen"), u(""), u("")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CsvPreviewModel preview;
        CsvPreviewTask task(preview);
        QSignalSpy progress(&task, &CsvPreviewTask::progress);
        task.format = format(file(c.bytes));
        task.mapping = c.mapping;
        runToEnd(task);
        EXPECT_EQ(rows(preview), c.rows);
        EXPECT_EQ(task.linesRead(), static_cast<int>(c.rows.size()));
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last().at(0).toInt(), static_cast<int>(c.rows.size()));
    }
}

TEST_F(CsvTasks, ThePreviewCellsAreTheDecodedLinesFieldsInEveryFormat)
{
    // Lines of every kind: Windows-1252 bytes (no UTF-8), UTF-8, a byte-order mark and U+FFFF inside a line,
    // qualifiers, a NUL, a blank line, and the section sign that a format may take as its delimiter.
    const std::vector<QByteArray> lines = {
        "M\xfcller;\x80 Euro;\"Q\";x\x81y",
        "M\xc3\xbcller;\xe2\x82\xac;\"a\";b",
        "\xef\xbb\xbf"
        "BOM;inside",
        "a\xef\xbf\xbf;b",
        "\"\"",
        "",
        "xAx;XbX;\xd7x",
        "##a#b##;c",
        "a\tb;c,d",
        "\xa7;\xc2\xa7;\xa7",
        QByteArray("NUL\0byte;z", 11),
        "a;b;c;d;e;f",
        "'q'uoted',x",
    };
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    const QString path = file(bytes);
    const std::array<int, 4> mapping = {2, 1, 5, 3};
    const struct
    {
        const char* qualifier;
        QChar delimiter;
    } formats[] = {{"", u';'},  {"\"", u';'},    {"x", u';'}, {"##", u';'},
                   {"", u'\t'}, {"", u'\u00a7'}, {"'", u','}, {"\u00d7", u';'}};
    for (const CsvFormat::Encoding encoding : {CsvFormat::Encoding::Windows, CsvFormat::Encoding::Utf8}) {
        for (const auto& f : formats) {
            SCOPED_TRACE(std::string(encoding == CsvFormat::Encoding::Utf8 ? "UTF-8" : "Windows") + ", qualifier " +
                         f.qualifier + ", delimiter " + QString(f.delimiter).toStdString());
            CsvPreviewModel preview;
            CsvPreviewTask task(preview);
            task.format = format(path, f.qualifier);
            task.format.delimiter = f.delimiter;
            task.format.encoding = encoding;
            task.mapping = mapping;
            runToEnd(task);
            std::vector<std::vector<QString>> expected;
            for (const QByteArray& line : lines) {
                const QString text =
                    encoding == CsvFormat::Encoding::Utf8 ? QString::fromUtf8(line) : CsvText::decodeWindows1252(line);
                const QStringList fields =
                    CsvText::splitFields(CsvText::removeQualifier(text, u(f.qualifier)), f.delimiter);
                std::vector<QString> cells;
                for (const int column : mapping)
                    cells.push_back(CsvText::field(fields, column));
                expected.push_back(cells);
            }
            EXPECT_EQ(rows(preview), expected);
        }
    }
}

TEST_F(CsvTasks, AHugeFileIsReadInStepsWhileTheCounterRises)
{
    QByteArray bytes;
    for (int i = 0; i < 60000; ++i)
        bytes += "Nachname " + QByteArray::number(i) + ";Vorname;Firma;0049" + QByteArray::number(i) + "\n";
    CsvPreviewModel preview;
    CsvPreviewTask task(preview);
    QSignalSpy progress(&task, &CsvPreviewTask::progress);
    task.format = format(file(bytes));
    task.mapping = {1, 2, 3, 4};
    runToEnd(task);
    EXPECT_EQ(preview.size(), 60000);
    EXPECT_GT(progress.count(), 1);
    for (int i = 1; i < progress.count(); ++i)
        EXPECT_GT(progress.at(i).at(0).toInt(), progress.at(i - 1).at(0).toInt());
    EXPECT_EQ(preview.rows().field(59999, ContactRows::Phone), u("004959999"));
}

TEST_F(CsvTasks, ALineOfMegabytesAndBinaryBytesAreReadAsText)
{
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37) % 256);
    const QByteArray huge(5 * 1024 * 1024, 'x');
    CsvPreviewModel preview;
    CsvPreviewTask task(preview);
    task.format = format(file(huge + ";" + binary));
    task.mapping = {1, 2, 0, 0};
    runToEnd(task);
    ASSERT_GE(preview.size(), 1);
    EXPECT_EQ(preview.rows().field(0, ContactRows::Name).size(), huge.size());
    // The list shows a cut, the row keeps the whole text.
    EXPECT_EQ(preview.index(0, 0).data().toString().size(), 1001);
    EXPECT_EQ(preview.index(0, 0).data(Qt::EditRole).toString().size(), huge.size());
}

class CsvImport : public CsvTasks
{
protected:
    void fill(CsvPreviewModel& preview, int count, const char* name = "Name")
    {
        ContactRows rows;
        for (int i = 0; i < count; ++i)
            rows.append({0, u(name) + QString::number(i), u("Vorname"), QString(), u("0049") + QString::number(i)});
        preview.append(rows);
    }

    TempDatabase m_temp;
};

TEST_F(CsvImport, StoresEveryRowInOrderAsTextInTheGroup)
{
    CsvPreviewModel preview;
    ContactRows rows;
    rows.append({0, u("Müller"), u("Jürgen"), u(""), u("0049151")});
    rows.append({0, u(""), u(""), u(""), u("")});
    rows.append({0, u("O'Neil"), u("<b>x</b>"), u("50%"), u("1")});
    preview.append(rows);
    CsvImportTask task(m_temp.db(), preview, [] { return u("2"); });
    runToEnd(task);
    EXPECT_EQ(task.stored(), 3);
    EXPECT_EQ(task.failed(), 0);
    EXPECT_EQ(
        column(m_temp.db(), QStringLiteral("SELECT name || '|' || first_name || '|' || company || '|' || phone || "
                                           "'|' || group_id || '|' || typeof(company) FROM addressbook ORDER BY id")),
        (QStringList{u("Müller|Jürgen||0049151|2|text"), u("||||2|text"), u("O'Neil|<b>x</b>|50%|1|2|text")}));
    EXPECT_FALSE(m_temp.db().inTransaction());
}

TEST_F(CsvImport, RowsStoredAfterTheGroupChangesJoinTheNewGroup)
{
    CsvPreviewModel preview;
    fill(preview, 100000);
    QString group = u("2");
    CsvImportTask task(m_temp.db(), preview, [&] { return group; });
    task.Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.stored() > 0; }, 20000));
    ASSERT_TRUE(task.isRunning());
    const int before = task.stored();
    group = u("3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.hasFinished(); }, 60000));
    EXPECT_EQ(column(m_temp.db(), QStringLiteral("SELECT count(*) FROM addressbook WHERE group_id = '2'")),
              QStringList{QString::number(before)});
    EXPECT_EQ(column(m_temp.db(), QStringLiteral("SELECT min(id) > ? FROM addressbook WHERE group_id = '3'"), {before}),
              QStringList{u("1")});
    EXPECT_EQ(task.stored(), 100000);
}

TEST_F(CsvImport, CountsTheRowsThatCouldNotBeStored)
{
    ASSERT_TRUE(
        m_temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON addressbook "
                                           "WHEN new.name LIKE 'Schlecht%' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    CsvPreviewModel preview;
    fill(preview, 3, "Gut");
    fill(preview, 2, "Schlecht");
    CsvImportTask task(m_temp.db(), preview, [] { return u("1"); });
    runToEnd(task);
    EXPECT_EQ(task.stored(), 3);
    EXPECT_EQ(task.failed(), 2);
    EXPECT_EQ(column(m_temp.db(), QStringLiteral("SELECT count(*) FROM addressbook")), QStringList{u("3")});
}

TEST_F(CsvImport, ARowThatCannotBeStoredLeavesTheRowsBesideItStored)
{
    // Rows go in many at a time: a refused row among them must neither take the others with it nor change
    // their order or ids.
    ASSERT_TRUE(m_temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON addressbook "
                                                   "WHEN new.name LIKE '%7' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    CsvPreviewModel preview;
    fill(preview, 100);
    CsvImportTask task(m_temp.db(), preview, [] { return u("1"); });
    runToEnd(task);
    EXPECT_EQ(task.stored(), 90);
    EXPECT_EQ(task.failed(), 10);
    QStringList expected;
    for (int i = 0; i < 100; ++i) {
        if (i % 10 != 7)
            expected.append(QStringLiteral("%1:Name%2").arg(expected.size() + 1).arg(i));
    }
    EXPECT_EQ(column(m_temp.db(), QStringLiteral("SELECT id || ':' || name FROM addressbook ORDER BY id")), expected);
    EXPECT_FALSE(m_temp.db().inTransaction());
}

TEST_F(CsvImport, AStopKeepsEveryCommittedStep)
{
    CsvPreviewModel preview;
    fill(preview, 100000);
    CsvImportTask task(m_temp.db(), preview, [] { return u("1"); });
    task.Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.stored() > 0; }, 20000));
    ASSERT_TRUE(task.isRunning());
    task.Kill();
    QTest::qWait(50);
    EXPECT_FALSE(task.hasFinished());
    EXPECT_LT(task.stored(), 100000);
    EXPECT_EQ(column(m_temp.db(), QStringLiteral("SELECT count(*) FROM addressbook")),
              QStringList{QString::number(task.stored())});
    EXPECT_FALSE(m_temp.db().inTransaction());
}

} // namespace
