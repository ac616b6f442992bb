/*
 * Drives the address book's export window against the test application's database and checks the
 * written files byte by byte. SetUp seeds two groups and four contacts; a test then opens the
 * window, picks a group row and a delimiter, and lets exportTo() queue the file dialog's answer
 * and press the button. A closed window means success; one still open means a cancelled dialog or
 * a failure, which the recorded messages tell apart. Failures come from an unwritable place, a
 * file size limit or a dropped table, and an existing file has to survive them unchanged.
 */
#include "addressbook/winExport.h"
#include "addressbook/GroupList.h"
#include "core/AppWindows.h"

#include "testkit/AddressbookRows.h"
#include "testkit/AppFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace AddressbookRows;

// A file that cannot be opened gives a marker instead of empty bytes, because an empty file is
// itself an expected result: a group without contacts exports 0 bytes.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class WinExportTest : public AppFixture
{
protected:
    // The contacts cover a plain one in the group, one with a delimiter and quotes in its company,
    // one with every text empty, and one whose group is NULL. Two belong to m_friends, none to
    // m_empty; the counts and bytes expected below depend on this set and its order.
    void SetUp() override
    {
        ASSERT_TRUE(m_app.CreateDBprefs());
        m_friends = group(db(), QStringLiteral("Freunde"));
        m_empty = group(db(), QStringLiteral("Leer"));
        contact(db(), QStringLiteral("Alpha"), QStringLiteral("Beta"), {}, QStringLiteral("123"),
                QString::number(m_friends));
        contact(db(), QStringLiteral("Zeta"), QStringLiteral("Jürgen"), QStringLiteral("A;B \"C\""),
                QStringLiteral("0049"));
        contact(db(), {}, {}, {}, {}, QString::number(m_friends));
        contact(db(), QStringLiteral("Ohne"), {}, {}, QStringLiteral("9"), QVariant());
    }

    Database& db() { return m_app.DBprefs(); }
    [[nodiscard]] QString file(const char* name) const { return QDir(m_dir.path()).filePath(QLatin1String(name)); }

    // A successful export or a press on btnClose destroys the window, so references from here or
    // from get() end with it and a further round needs another open().
    winExport& open()
    {
        m_windows.show(AppWindows::Window::Export);
        winExport* window = winExport::existing();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    template <typename T> T& get(const char* name) { return openControl<winExport, T>(name); }
    GroupList& groups() { return get<GroupList>("listboxGroup"); }
    QComboBox& delimiterBox() { return get<QComboBox>("cmbExportDelimiter"); }

    void chooseGroup(int row) { groups().setListIndex(row); }
    // Exports through the window into path; true when the window closed afterwards.
    bool exportTo(const QString& path)
    {
        m_test.fileDialogs.answer(path);
        get<QPushButton>("btnExport").click();
        // Qt keeps deferred deletions queued until control returns to an event loop, and none runs
        // here. Without this call existing() could still find a window that has already closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return winExport::existing() == nullptr;
    }

    QTemporaryDir m_dir;
    qint64 m_friends = 0;
    qint64 m_empty = 0;
};

TEST_F(WinExportTest, OpensWithAllContactsChosenAndTheDelimiters)
{
    winExport& window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Exportieren"));
    EXPECT_EQ(window.size(), QSize(600, 400));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(get<QLabel>("Label1").text(), QStringLiteral("Adressbuch exportieren"));
    // The heading is 25 pt where the desktop's font lets it fit its label, a little smaller where not.
    EXPECT_LE(get<QLabel>("Label1").font().pointSize(), 25);
    EXPECT_GE(get<QLabel>("Label1").font().pointSize(), 20);
    EXPECT_LE(get<QLabel>("Label1").fontMetrics().height(), get<QLabel>("Label1").contentsRect().height());
    EXPECT_EQ(get<QLabel>("Label2").text(), QStringLiteral("Beschreibung Export"));
    EXPECT_EQ(get<QLabel>("Label3").text(), QStringLiteral("Trennzeichen auswählen"));
    EXPECT_EQ(get<QPushButton>("btnClose").text(), QStringLiteral("Schließen"));
    EXPECT_EQ(get<QPushButton>("btnExport").text(), QStringLiteral("Exportieren"));

    const QAbstractItemModel& rows = *groups().model();
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.index(0, 0).data().toString(), QStringLiteral("All Contacts (4)"));
    EXPECT_EQ(rows.index(1, 0).data().toString(), QStringLiteral("Freunde (2)"));
    EXPECT_EQ(rows.index(2, 0).data().toString(), QStringLiteral("Leer (0)"));
    EXPECT_EQ(rows.index(1, 1).data().toString(), QString::number(m_friends));
    EXPECT_EQ(rows.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Gruppe"));
    EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_FALSE(groups().isColumnHidden(1));
    EXPECT_EQ(groups().ListIndex(), 0);
    EXPECT_EQ(rows.flags(rows.index(1, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);

    QStringList delimiters;
    for (int i = 0; i < delimiterBox().count(); ++i)
        delimiters.append(delimiterBox().itemText(i));
    EXPECT_EQ(delimiters, (QStringList{QStringLiteral(";"), QStringLiteral(","), QStringLiteral("Tabulator")}));
    EXPECT_EQ(delimiterBox().currentText(), QStringLiteral(";"));
    EXPECT_TRUE(delimiterBox().isEditable());

    EXPECT_TRUE(get<QPushButton>("btnExport").isEnabled());
    // -1 clears the selection and disables the button; row 2, a group without contacts, enables it
    // again, as an empty export is allowed.
    groups().setListIndex(-1);
    EXPECT_FALSE(get<QPushButton>("btnExport").isEnabled());
    groups().setListIndex(2);
    EXPECT_TRUE(get<QPushButton>("btnExport").isEnabled());
}

TEST_F(WinExportTest, WritesTheLinesByteForByte)
{
    struct Case
    {
        const char* name;
        int groupRow;
        const char* delimiter;
        QByteArray bytes;
    };
    // A contact is a line of four fields with a delimiter after each, the last included: Alpha,
    // Beta, no company and 123 give Alpha;Beta;;123; and the empty contact gives ;;;;. Nothing is
    // quoted or escaped, so the company A;B "C" goes out with its own semicolon.
    const Case cases[] = {
        {"all contacts with a semicolon", 0, ";",
         "Alpha;Beta;;123;\nZeta;J\xc3\xbcrgen;A;B \"C\";0049;\n;;;;\nOhne;;;9;\n"},
        {"a group with a comma", 1, ",", "Alpha,Beta,,123,\n,,,,\n"},
        {"Tabulator is one tab", 1, "Tabulator", "Alpha\tBeta\t\t123\t\n\t\t\t\t\n"},
        {"in any letter case", 1, "tabulator", "Alpha\tBeta\t\t123\t\n\t\t\t\t\n"},
        {"a typed text of several characters", 1, " | ", "Alpha | Beta |  | 123 | \n |  |  |  | \n"},
        {"an empty box", 1, "", "AlphaBeta123\n\n"},
        {"a group without contacts", 2, ";", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before closed its window, so each case opens a new one. All write to the same
        // path, and the last, an empty group, must leave nothing of the earlier text.
        open();
        chooseGroup(c.groupRow);
        delimiterBox().setEditText(QString::fromUtf8(c.delimiter));
        const QString target = file("export.csv");
        EXPECT_TRUE(exportTo(target));
        EXPECT_EQ(contentOf(target), c.bytes);
        EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    }
    EXPECT_EQ(m_test.fileDialogs.requests().front().suggestedName, QStringLiteral("export.csv"));
    EXPECT_EQ(m_test.fileDialogs.requests().front().filter, QStringLiteral("text/plain (*.text *.txt *.csv)"));
    EXPECT_EQ(m_test.fileDialogs.requests().front().folder, QString());
}

TEST_F(WinExportTest, AGroupExportsTheContactsItCountsOnEitherSchema)
{
    for (const Schema schema : {Schema::Created, Schema::Upgraded}) {
        SCOPED_TRACE(name(schema));
        useSchema(db(), schema);
        // SetUp left two contacts in the group; together with In they would make the label read
        // Freunde (3).
        if (schema == Schema::Created) {
            ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM addressbook")));
        }
        contact(db(), QStringLiteral("In"), {}, {}, QStringLiteral("1"), QString::number(m_friends));
        contact(db(), QStringLiteral("Aus"), {}, {}, QStringLiteral("2"), QStringLiteral("1"));
        open();
        EXPECT_EQ(groups().model()->index(1, 0).data().toString(), QStringLiteral("Freunde (1)"));
        chooseGroup(1);
        EXPECT_TRUE(exportTo(file("group.csv")));
        EXPECT_EQ(contentOf(file("group.csv")), QByteArray("In;;;1;\n"));
    }
}

TEST_F(WinExportTest, ASecondExportReplacesTheFirst)
{
    const QString target = file("export.csv");
    // 5000 bytes are far more than the group's two lines, so text left over by a write that did
    // not shorten the file would show.
    writeFile(target, QByteArray(5000, 'x'));
    open();
    chooseGroup(1);
    EXPECT_TRUE(exportTo(target));
    open();
    chooseGroup(2);
    EXPECT_TRUE(exportTo(target));
    EXPECT_EQ(contentOf(target), QByteArray());
}

TEST_F(WinExportTest, CancellingTheDialogWritesNothingAndKeepsTheWindow)
{
    winExport& window = open();
    chooseGroup(1);
    delimiterBox().setEditText(QStringLiteral(","));
    EXPECT_FALSE(exportTo(QString()));
    EXPECT_EQ(winExport::existing(), &window);
    EXPECT_EQ(groups().ListIndex(), 1);
    EXPECT_EQ(delimiterBox().currentText(), QStringLiteral(","));
    // The typed delimiter has reached the window's field although the dialog was cancelled.
    EXPECT_EQ(window.Delimiter, QStringLiteral(","));
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(WinExportTest, APlaceWithoutAFileSaysSoAndKeepsTheWindow)
{
    winExport& window = open();
    // Nobody, root included, creates files there.
    EXPECT_FALSE(exportTo(QStringLiteral("/proc/kvelta-export.csv")));
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Datei konnte nicht erstellt werden.")});
    EXPECT_EQ(winExport::existing(), &window);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/kvelta-export.csv")));
}

TEST_F(WinExportTest, AFailedWriteLeavesTheOldFileAsItWas)
{
    const QString target = file("export.csv");
    writeFile(target, "alt\n");
    open();
    // Files may grow no larger than 8 bytes while the export writes, as on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // The signal is ignored before the limit is set because SIGXFSZ ends the process by default;
    // ignored, it lets the write fail with an error instead.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // Only the soft limit drops, as a process may raise it again up to the unchanged hard limit
    // without privileges. Eight bytes cannot hold even the first line, which takes 17 with its
    // line end.
    tight.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool closed = exportTo(target);
    // The limit holds for the whole process, so it is lifted before the checks and before the
    // signal gets its old handler back.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(closed);
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Datei konnte nicht erstellt werden.")});
    EXPECT_EQ(contentOf(target), QByteArray("alt\n"));
    // Hidden files are listed too, so a half-written temporary file left beside the target would
    // fail this.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.csv")});
}

TEST_F(WinExportTest, AFailingQueryWritesNothing)
{
    const QString target = file("export.csv");
    writeFile(target, "alt\n");
    open();
    // The table goes after the window has opened, so the group list is already filled and it is
    // the export's own query that fails.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE addressbook")));
    EXPECT_FALSE(exportTo(target));
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Datei konnte nicht erstellt werden.")});
    EXPECT_EQ(contentOf(target), QByteArray("alt\n"));
}

TEST_F(WinExportTest, CloseClosesAndTheNextOpeningStartsAfresh)
{
    open();
    chooseGroup(2);
    delimiterBox().setEditText(QStringLiteral(","));
    get<QPushButton>("btnClose").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(winExport::existing(), nullptr);
    // The contact is added between the two openings, so the count of 1 below shows that the groups
    // are read again.
    contact(db(), QStringLiteral("Neu"), {}, {}, {}, QString::number(m_empty));
    open();
    EXPECT_EQ(groups().ListIndex(), 0);
    EXPECT_EQ(delimiterBox().currentText(), QStringLiteral(";"));
    EXPECT_EQ(groups().model()->index(2, 0).data().toString(), QStringLiteral("Leer (1)"));
}

} // namespace
