#include "addressbook/CsvColumnsTask.h"
#include "addressbook/CsvImportTask.h"
#include "addressbook/CsvPreviewTask.h"
#include "addressbook/CsvText.h"
#include "core/Utf8Bytes.h"

#include "testkit/AddressbookRows.h"
#include "testkit/DiskTrouble.h"
#include "testkit/TempDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>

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
    template <typename Task> static void runToEnd(Task& task)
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

// Files whose shape would cost memory or time out of all proportion to their contacts, and paths that name no file
// (a named pipe would block the first read until someone writes to it): each is refused, and what was read before
// the refusal stays.
TEST_F(CsvTasks, FilesOfAHostileShapeAreRefusedWithoutReadingThemWhole)
{
    const qsizetype overLong = CsvLineReader::maxLineBytes + 1;
    const QString pipe = QDir(m_dir.path()).filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case
    {
        const char* name;
        QString path;
        CsvLineReader::Failure columns;
        CsvLineReader::Failure preview;
        int previewRows;
    };
    const Case cases[] = {
        {"no line end at all", file(QByteArray(overLong, 'x')), CsvLineReader::Failure::LineTooLong,
         CsvLineReader::Failure::LineTooLong, 0},
        {"a first line of too many fields", file(QByteArray(CsvColumnsTask::maxColumns, ';') + "\nA;B\n"),
         CsvLineReader::Failure::TooManyFields, CsvLineReader::Failure::None, 2},
        {"as many fields as may be", file(QByteArray(CsvColumnsTask::maxColumns - 1, ';') + "\nA;B\n"),
         CsvLineReader::Failure::None, CsvLineReader::Failure::None, 2},
        {"an endless line after two good ones", file("A;B\nC;D\n" + QByteArray(overLong, ';') + "\nE;F\n"),
         CsvLineReader::Failure::None, CsvLineReader::Failure::LineTooLong, 2},
        {"a named pipe", pipe, CsvLineReader::Failure::NotRegular, CsvLineReader::Failure::NotRegular, 0},
        {"a device", QStringLiteral("/dev/zero"), CsvLineReader::Failure::NotRegular,
         CsvLineReader::Failure::NotRegular, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportColumnsModel columns;
        CsvColumnsTask columnTask(columns);
        columnTask.format = format(c.path);
        runToEnd(columnTask);
        EXPECT_EQ(columnTask.failure(), c.columns);
        if (c.columns != CsvLineReader::Failure::None) {
            EXPECT_EQ(columns.rowCount(), 0);
        }

        CsvPreviewModel preview;
        CsvPreviewTask previewTask(preview);
        previewTask.format = columnTask.format;
        previewTask.mapping = {1, 2, 0, 40000};
        runToEnd(previewTask);
        EXPECT_EQ(previewTask.failure(), c.preview);
        EXPECT_EQ(preview.size(), c.previewRows);
    }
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
    // Lines of every kind: Windows-1252 bytes (no UTF-8), UTF-8, U+FEFF at the start of a line that is not the file's
    // first (a character, no byte-order mark) and U+FFFF inside a line,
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
                    encoding == CsvFormat::Encoding::Utf8 ? Utf8Bytes::toText(line) : CsvText::decodeWindows1252(line);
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
    int count(const char* where = "1")
    {
        return column(m_temp.db(), QStringLiteral("SELECT count(*) FROM addressbook WHERE %1").arg(u(where)))
            .value(0)
            .toInt();
    }
    // Waits for the task to end after Kill().
    static void waitForStop(CsvImportTask& task)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !task.isRunning(); }, 20000));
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
    CsvImportTask task(m_temp.db(), preview);
    task.setGroupId(u("2"));
    QSignalSpy progress(&task, &CsvImportTask::progress);
    runToEnd(task);
    EXPECT_EQ(task.stored(), 3);
    EXPECT_EQ(task.failed(), 0);
    EXPECT_EQ(
        column(m_temp.db(), QStringLiteral("SELECT name || '|' || first_name || '|' || company || '|' || phone || "
                                           "'|' || group_id || '|' || typeof(company) FROM addressbook ORDER BY id")),
        (QStringList{u("Müller|Jürgen||0049151|2|text"), u("||||2|text"), u("O'Neil|<b>x</b>|50%|1|2|text")}));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.constLast().at(0).toInt(), 3);
    EXPECT_FALSE(m_temp.db().inTransaction());
}

TEST_F(CsvImport, CommitsOncePerBatchOfWorkAndAtTheEnd)
{
    // The batch's length in work decides the commits: one that outlasts the import commits once, at the end; none
    // commits every statement (32 rows, or the last rows one by one).
    struct Case
    {
        const char* name;
        int batchMs;
        int rows;
        qint64 commits;
    };
    const Case cases[] = {
        {"a batch longer than the import", 600000, 20000, 1},
        {"no batch", 0, 1000, 1000 / 32 + 1000 % 32},
        {"a single row", 600000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_temp.db().execute(QStringLiteral("DELETE FROM addressbook")));
        CsvPreviewModel preview;
        fill(preview, c.rows);
        CsvImportTask task(m_temp.db(), preview);
        task.setBatchMs(c.batchMs);
        runToEnd(task);
        EXPECT_EQ(task.stored(), c.rows);
        EXPECT_EQ(task.failed(), 0);
        EXPECT_EQ(task.commits(), c.commits);
        EXPECT_EQ(count(), c.rows);
    }
}

TEST_F(CsvImport, AnImportOfTheUsualBatchStoresEverythingInFewCommits)
{
    CsvPreviewModel preview;
    fill(preview, 100000);
    CsvImportTask task(m_temp.db(), preview);
    runToEnd(task);
    EXPECT_EQ(task.stored(), 100000);
    EXPECT_GE(task.commits(), 1);
    // Far fewer than one per statement, whatever the machine's speed: a batch is a quarter of a second of work.
    EXPECT_LT(task.commits(), 100000 / CsvImportTask::rowsPerInsert / 10);
    EXPECT_EQ(count(), 100000);
}

TEST_F(CsvImport, RowsStoredAfterTheGroupChangesJoinTheNewGroup)
{
    CsvPreviewModel preview;
    fill(preview, 100000);
    CsvImportTask task(m_temp.db(), preview);
    // Short batches, so that the group changes while most rows are still to come.
    task.setBatchMs(5);
    task.setGroupId(u("2"));
    int before = -1;
    QObject::connect(&task, &CsvImportTask::progress, &task, [&](int rows) {
        if (before >= 0)
            return;
        before = rows;
        task.setGroupId(u("3"));
    });
    runToEnd(task);
    EXPECT_EQ(task.stored(), 100000);
    // The rows of the old group come first, and at least those gone through before the change are among them.
    EXPECT_GE(count("group_id = '2'"), before);
    EXPECT_GT(count("group_id = '3'"), 0);
    EXPECT_EQ(count("group_id IN ('2', '3')"), 100000);
    EXPECT_EQ(column(m_temp.db(), QStringLiteral("SELECT (SELECT max(id) FROM addressbook WHERE group_id = '2') < "
                                                 "(SELECT min(id) FROM addressbook WHERE group_id = '3')")),
              QStringList{u("1")});
}

TEST_F(CsvImport, CountsTheRowsThatCouldNotBeStored)
{
    // Rows go in many at a time: a refused row among them must neither take the others with it nor change their
    // order or ids.
    struct Case
    {
        const char* name;
        const char* refusedNames;
        int rows;
        bool (*refused)(int row);
    };
    const Case cases[] = {
        {"rows stored one by one", "Name3' OR new.name = 'Name4", 5, [](int row) { return row >= 3; }},
        {"rows among many", "%7", 100, [](int row) { return row % 10 == 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_temp.db().execute(QStringLiteral("DELETE FROM addressbook")));
        ASSERT_TRUE(m_temp.db().execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'addressbook'")));
        ASSERT_TRUE(m_temp.db().execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse")));
        ASSERT_TRUE(m_temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON addressbook WHEN "
                                                       "new.name LIKE '%1' BEGIN SELECT RAISE(ABORT, 'no'); END")
                                            .arg(QLatin1String(c.refusedNames))));
        CsvPreviewModel preview;
        fill(preview, c.rows);
        CsvImportTask task(m_temp.db(), preview);
        runToEnd(task);
        QStringList expected;
        for (int row = 0; row < c.rows; ++row) {
            if (!c.refused(row))
                expected.append(QStringLiteral("%1:Name%2").arg(expected.size() + 1).arg(row));
        }
        EXPECT_EQ(task.stored(), expected.size());
        EXPECT_EQ(task.failed(), c.rows - expected.size());
        EXPECT_EQ(column(m_temp.db(), QStringLiteral("SELECT id || ':' || name FROM addressbook ORDER BY id")),
                  expected);
    }
}

// The storing closes a transaction once a quarter of a second of work has gathered in it: never sooner, and an import
// that works for a second or more is never one transaction.
TEST_F(CsvImport, ALongImportCommitsAboutEveryQuarterSecond)
{
    // As many rows as this machine stores in more than a second.
    int rows = 200000;
    qint64 ms = 0;
    qint64 commits = 0;
    for (int round = 0; round < 4 && ms < 1000; ++round) {
        ASSERT_TRUE(m_temp.db().execute(QStringLiteral("DELETE FROM addressbook")));
        if (ms > 0)
            rows = static_cast<int>(std::min<qint64>(4000000, qint64{rows} * 1500 / ms));
        CsvPreviewModel preview;
        fill(preview, rows);
        CsvImportTask task(m_temp.db(), preview);
        QElapsedTimer clock;
        clock.start();
        runToEnd(task);
        ms = clock.elapsed();
        commits = task.commits();
        EXPECT_EQ(task.stored(), rows);
    }
    ASSERT_GE(ms, 1000);
    constexpr qint64 quarterSecondMs = 250;
    EXPECT_LE(commits, ms / quarterSecondMs + 1) << ms << " ms";
    // A transaction takes its quarter of a second and its commit, which is far shorter.
    EXPECT_GE(commits, ms / (2 * quarterSecondMs)) << ms << " ms";
}

// The disk fills up while the import stores, and has room again once rows were lost: the rows of every transaction
// that could not be committed are counted as not stored, whichever step failed, and the rows counted as stored are
// those the file holds.
TEST_F(CsvImport, RowsOfATransactionLostToAFullDiskAreCountedAsNotStored)
{
    enum class Kept
    {
        None,
        Some,
        Any
    };
    struct Case
    {
        const char* name;
        int rows;
        // Long rows fill the connection's cache of pages within a transaction, so that a statement writes to the
        // file; short ones reach the file at the commit.
        int companyBytes;
        int batchMs;
        // What is stored: whether the disk has room again before the storing ends depends on the machine.
        Kept kept;
    };
    const Case cases[] = {
        {"the commit of the only transaction fails", 100000, 0, 600000, Kept::None},
        {"a statement fails and rolls the transaction back", 10000, 4000, 600000, Kept::Any},
        {"transactions after stored ones fail", 100000, 0, 20, Kept::Some},
    };
    Database& reader = m_temp.db();
    // A reader holds the storing up before it writes to the file, however quick the machine: the disk fills up
    // while a transaction is under way.
    const auto holdReading = [&] {
        ASSERT_TRUE(reader.begin());
        ASSERT_TRUE(reader.select(QStringLiteral("SELECT count(*) FROM addressbook")).has_value());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_temp.db().execute(QStringLiteral("DELETE FROM addressbook")));
        CsvPreviewModel preview;
        ContactRows rows;
        for (int i = 0; i < c.rows; ++i)
            rows.append({0, u("Name") + QString::number(i), u("Vorname"), QString(c.companyBytes, u'F'),
                         u("0049") + QString::number(i)});
        preview.append(rows);
        CsvImportTask task(m_temp.db(), preview);
        task.setBatchMs(c.batchMs);
        int handled = 0;
        QObject::connect(&task, &CsvImportTask::progress, &task, [&](int gone) { handled = gone; });
        if (c.batchMs > 1000) {
            holdReading();
            task.Run();
            ASSERT_TRUE(QTest::qWaitFor([&] { return handled > 0; }, 60000));
        } else {
            task.Run();
            ASSERT_TRUE(QTest::qWaitFor([&] { return task.stored() > 0; }, 60000));
            holdReading();
        }
        ASSERT_TRUE(task.isRunning());
        std::optional<FullDisk> full(std::in_place);
        EXPECT_TRUE(full->isFull());
        reader.rollback();
        ASSERT_TRUE(QTest::qWaitFor([&] { return task.failed() > 0 || task.hasFinished(); }, 60000));
        full.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return task.hasFinished(); }, 60000));
        EXPECT_GT(task.failed(), 0);
        EXPECT_EQ(task.stored() + task.failed(), c.rows);
        EXPECT_EQ(count(), task.stored());
        if (c.kept != Kept::Any) {
            EXPECT_EQ(task.stored() > 0, c.kept == Kept::Some);
        }
        EXPECT_EQ(column(m_temp.db(), QStringLiteral("PRAGMA integrity_check")), QStringList{u("ok")});
    }
}

TEST_F(CsvImport, AStopCommitsWhatTheBatchHoldsAndKeepsEveryCommit)
{
    // However far the storing got: every row it counts is stored, committed, and no other.
    struct Case
    {
        const char* name;
        int batchMs;
    };
    const Case cases[] = {{"short batches", 5}, {"one batch for everything", 600000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_temp.db().execute(QStringLiteral("DELETE FROM addressbook")));
        CsvPreviewModel preview;
        fill(preview, 100000);
        CsvImportTask task(m_temp.db(), preview);
        task.setBatchMs(c.batchMs);
        task.Run();
        if (c.batchMs < 600000) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return task.stored() > 0; }, 20000));
        }
        task.Kill();
        waitForStop(task);
        EXPECT_EQ(task.failed(), 0);
        EXPECT_LE(task.stored(), 100000);
        EXPECT_EQ(count(), task.stored());
        if (c.batchMs == 600000) {
            EXPECT_LE(task.commits(), 1);
        }
        // Nothing goes on after the stop.
        QTest::qWait(50);
        EXPECT_EQ(count(), task.stored());
    }
}

TEST_F(CsvImport, AWriterHoldingTheLockHoldsUpTheStoringButNotTheEventLoop)
{
    CsvPreviewModel preview;
    fill(preview, 1000);
    std::unique_ptr<Database> writer = m_temp.db().another();
    ASSERT_TRUE(writer->connect());
    ASSERT_TRUE(writer->beginWriting());
    CsvImportTask task(m_temp.db(), preview);
    task.Run();
    // The loop goes round and round while the storing waits for the lock.
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++turns; });
    ticker.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns >= 20; }, 20000));
    EXPECT_TRUE(task.isRunning());
    EXPECT_EQ(task.stored(), 0);
    ASSERT_TRUE(writer->commit());
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.hasFinished(); }, 20000));
    EXPECT_EQ(task.stored(), 1000);
    EXPECT_EQ(task.failed(), 0);

    // A stop ends the wait for the lock, and nothing is stored.
    ASSERT_TRUE(writer->beginWriting());
    task.Run();
    task.Kill();
    waitForStop(task);
    EXPECT_EQ(task.stored(), 0);
    EXPECT_EQ(task.failed(), 0);
    ASSERT_TRUE(writer->commit());
    EXPECT_EQ(count(), 1000);
}

} // namespace
