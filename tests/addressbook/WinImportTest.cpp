/*
 * Walks the import wizard through its four pages, file choice (0), column mapping (1), preview (2)
 * and group (3), and checks what ends up in the addressbook table. The forward clicks start
 * ThreadReadColumns1, ThreadCSVPreview1 and ThreadCSVImport2DB1 in turn and return before the task
 * is done, so a test waits before it relies on the results. toGroupPage() and importAndWait()
 * bundle that order; tests of timing go through it step by step and close the window, hold a
 * database lock or look at a button in between. Others feed it refused rows, a full disk or
 * unreadable files and compare the messages.
 */
#include "addressbook/winImport.h"
#include "addressbook/ColumnMappingModel.h"
#include "addressbook/CsvColumnsTask.h"
#include "addressbook/CsvImportTask.h"
#include "addressbook/CsvPreviewTask.h"
#include "addressbook/GroupList.h"
#include "core/AppWindows.h"

#include "testkit/AddressbookRows.h"
#include "testkit/AppFixture.h"
#include "testkit/DiskTrouble.h"
#include "testkit/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace AddressbookRows;

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Turns a model into one text per row, cells joined by a bar, so that a whole list is compared at
// once: a file column with number 1 and heading Name reads 1|Name. Cells are read with EditRole
// unless the caller asks for another role.
QStringList rowsOf(const QAbstractItemModel& model, int role = Qt::EditRole)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data(role).toString());
        out.append(cells.join(QLatin1Char('|')));
    }
    return out;
}

// A heading, umlauts in Windows-1252, a quoted field with the delimiter inside, a blank line, no line end last.
const QByteArray windowsFile = "Nachname;Vorname;Telefon;Firma\r\n"
                               "\"M\xfcller\";\"J\xfcrgen\";\"0049151\";\"B\xe4"
                               "ckerei\"\r\n"
                               "Stra\xdf"
                               "er;Anna;0049152;\"Bau; Stein\"\r\n"
                               "\r\n"
                               "Koch;;0049153;\x80uro GmbH";

class WinImportTest : public AppFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.CreateDBprefs());
        m_friends = group(db(), QStringLiteral("Freunde"));
    }

    Database& db() { return m_app.DBprefs(); }

    // A second call with the same name replaces the file's contents, so a test that needs two
    // files passes a name. The QFile closes as it goes out of scope, which writes the bytes out
    // before the caller hands the path to the window.
    QString file(const QByteArray& bytes, const char* name = "import.csv")
    {
        const QString path = QDir(m_dir.path()).filePath(QLatin1String(name));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return path;
    }

    winImport& open()
    {
        m_windows.show(AppWindows::Window::Import);
        winImport* window = winImport::existing();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    winImport& window() { return *winImport::existing(); }

    template <typename T> T& get(const char* name) { return openControl<winImport, T>(name); }
    QPushButton& forward() { return get<QPushButton>("btnForward"); }
    int page() { return get<QStackedWidget>("PagePanel1").currentIndex(); }
    const QAbstractItemModel& model(const char* list) { return *get<QAbstractItemView>(list).model(); }
    ColumnMappingModel& mapping()
    {
        return *qobject_cast<ColumnMappingModel*>(get<QAbstractItemView>("listboxColumns").model());
    }

    void chooseFile(const QString& path)
    {
        m_test.fileDialogs.answer(path);
        get<QPushButton>("PushButton3").click();
    }
    // Maps file columns as drops of the column list's rows would.
    void map(std::initializer_list<int> columns)
    {
        // Column numbers start at 1, and their place in the list gives the field, in the order
        // name, first name, company, phone: {1, 0, 0, 2} takes the name from column 1 and the
        // phone from column 2. A 0 asks for row -1, which has no data, so the drop carries just
        // the tab and the field gets no column.
        for (const int column : columns) {
            QMimeData drop;
            drop.setText(model("listboxImportColumns").index(column - 1, 0).data().toString() + QLatin1Char('\t') +
                         model("listboxImportColumns").index(column - 1, 1).data(Qt::EditRole).toString());
            // Dropping each one at row 0 does not reverse the order, as a drop from the column
            // list is appended wherever it lands.
            ASSERT_TRUE(mapping().dropMimeData(&drop, Qt::CopyAction, 0, 0, QModelIndex()));
        }
    }
    // Waiting keeps the event loop turning. A task that has not started counts as done, so call
    // this after the click that starts it; it also returns when the task failed, which the test
    // has to check by other means.
    void waitForTask(const char* name)
    {
        auto* task = window().findChild<CooperativeTask*>(QLatin1String(name));
        ASSERT_NE(task, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([task] { return !task->isRunning(); }, 30000));
    }
    // Runs the wizard from the file to the group page, mapping the columns given.
    void toGroupPage(const QString& path, std::initializer_list<int> columns, bool heading)
    {
        chooseFile(path);
        forward().click();
        waitForTask("ThreadReadColumns1");
        map(columns);
        forward().click();
        waitForTask("ThreadCSVPreview1");
        // The box is ticked after the preview is complete, because ticking it over an empty
        // preview takes no row away.
        if (heading)
            get<QCheckBox>("chkCSVHasHeading").setChecked(true);
        forward().click();
        ASSERT_EQ(page(), 3);
    }
    // Presses "Importieren" and waits for the window to close itself.
    void importAndWait()
    {
        ASSERT_TRUE(forward().isEnabled());
        forward().click();
        // existing() is asked anew each time instead of keeping a pointer, since the window may be
        // deleted during the wait. A hidden window is enough to stop waiting; its deferred
        // deletion is then carried out by hand, so that the check below finds none.
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return winImport::existing() == nullptr || !winImport::existing()->isVisible(); }, 30000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(winImport::existing(), nullptr);
    }
    // In SQL, joining with a NULL gives NULL, so a row such as ||||1 also shows that fields
    // without a column are stored as empty text, not as NULL.
    QStringList stored()
    {
        return column(db(),
                      QStringLiteral("SELECT name || '|' || first_name || '|' || company || '|' || phone || '|' || "
                                     "group_id FROM addressbook ORDER BY id"));
    }

    QTemporaryDir m_dir;
    qint64 m_friends = 0;
};

TEST_F(WinImportTest, AFreshWindowShowsTheFilePageWithItsDefaults)
{
    winImport& w = open();
    EXPECT_EQ(w.windowTitle(), u("Importieren"));
    EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w.size(), QSize(600, 400));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(get<QLabel>("Label1").text(), u("Adressbuch importieren"));
    // The heading is 25 pt where the desktop's font lets it fit its label, a little smaller where not.
    EXPECT_LE(get<QLabel>("Label1").font().pointSize(), 25);
    EXPECT_GE(get<QLabel>("Label1").font().pointSize(), 20);
    EXPECT_LE(get<QLabel>("Label1").fontMetrics().height(), get<QLabel>("Label1").contentsRect().height());
    EXPECT_EQ(get<QLabel>("Label2").text(),
              u("Hier können Sie einfach und schnell Kontakte in Ihr Adressbuch einlesen. Zur\n"
                "Sicherheit sollten Sie sich vorher eine Kopie Ihres aktuellen Adressbuches\n"
                "machen. Gehen Sie dazu auf \"Datei\" --> \"Backup sichern\". Sollte dann etwas\n"
                "beim Importieren schief gelaufen sein, können Sie mit \"Backup\n"
                "wiederherstellen\" Ihr gesichertes Adressbuch wieder einlesen."));
    EXPECT_EQ(get<QLabel>("Label3").text(), u("Datei auswählen:"));
    EXPECT_EQ(get<QPushButton>("PushButton3").text(), u("Durchsuchen"));
    EXPECT_EQ(get<QLabel>("lblImportPath").text(), QString());
    EXPECT_TRUE(get<QRadioButton>("radioSemicolon").isChecked());
    EXPECT_EQ(get<QRadioButton>("radioComma").text(), u("Komma getrennt (,)"));
    EXPECT_EQ(get<QRadioButton>("radioTab").text(), u("Tabulator getrennt"));
    EXPECT_EQ(get<QComboBox>("PopupMenu1").currentText(), u("Windows"));
    EXPECT_FALSE(get<QCheckBox>("chkSeparator").isChecked());
    EXPECT_FALSE(get<QComboBox>("cmbSeparator").isEnabled());
    EXPECT_FALSE(get<QLabel>("lblSeparator").isEnabled());
    EXPECT_EQ(get<QComboBox>("cmbSeparator").currentText(), u("\""));
    EXPECT_EQ(get<QLabel>("lblDatensatz").text(), u("Datensatz:"));
    EXPECT_EQ(get<QPushButton>("PushButton4").text(), u("Close"));
    EXPECT_EQ(forward().text(), u("Weiter"));
    // The delimiter is kept as a character code: 59 is the semicolon, 44 the comma and 9 the tab.
    EXPECT_EQ(w.CSVDelimiter, 59);
    EXPECT_EQ(w.CSVEncodings, u("Windows"));
    QStringList fields;
    for (int row = 0; row < get<QListWidget>("Listbox1").count(); ++row)
        fields.append(get<QListWidget>("Listbox1").item(row)->text());
    EXPECT_EQ(fields, (QStringList{u("Nachname"), u("Vorname"), u("Firma"), u("Handynr.")}));
    // Without a file there is nothing to go on with.
    EXPECT_FALSE(forward().isEnabled());
}

TEST_F(WinImportTest, TheFirstPageKeepsTheChoices)
{
    winImport& w = open();
    get<QRadioButton>("radioComma").click();
    EXPECT_EQ(w.CSVDelimiter, 44);
    get<QRadioButton>("radioTab").click();
    EXPECT_EQ(w.CSVDelimiter, 9);
    get<QRadioButton>("radioSemicolon").click();
    EXPECT_EQ(w.CSVDelimiter, 59);
    get<QComboBox>("PopupMenu1").setCurrentIndex(1);
    EXPECT_EQ(w.CSVEncodings, u("UTF-8"));
    get<QComboBox>("PopupMenu1").setCurrentIndex(0);
    EXPECT_EQ(w.CSVEncodings, u("Windows"));

    get<QCheckBox>("chkSeparator").click();
    EXPECT_TRUE(get<QComboBox>("cmbSeparator").isEnabled());
    EXPECT_TRUE(get<QLabel>("lblSeparator").isEnabled());
    get<QComboBox>("cmbSeparator").setEditText(u("'"));
    get<QCheckBox>("chkSeparator").click();
    EXPECT_FALSE(get<QComboBox>("cmbSeparator").isEnabled());
    EXPECT_EQ(get<QComboBox>("cmbSeparator").currentText(), u("'"));

    const QString first = file("a;b", "erste.csv");
    chooseFile(first);
    EXPECT_EQ(get<QLabel>("lblImportPath").text(), u("erste.csv"));
    EXPECT_EQ(w.CSVPath, first);
    EXPECT_TRUE(forward().isEnabled());
    // A cancelled dialog after a good choice leaves both the label, which shows just the file
    // name, and the full path in CSVPath as they were.
    chooseFile(QString());
    EXPECT_EQ(get<QLabel>("lblImportPath").text(), u("erste.csv"));
    EXPECT_EQ(w.CSVPath, first);
    EXPECT_EQ(m_test.fileDialogs.requests().back().filter, u("text/plain (*.text *.txt *.csv)"));
}

TEST_F(WinImportTest, AWindowsFileWithAHeadingGoesIntoTheChosenGroup)
{
    open();
    get<QCheckBox>("chkSeparator").click();
    // The file has Telefon before Firma, so the mapping crosses over: the third field, company,
    // comes from column 4 and the fourth, phone, from column 3.
    toGroupPage(file(windowsFile), {1, 2, 4, 3}, true);

    EXPECT_EQ(forward().text(), u("Importieren"));
    const QAbstractItemModel& groups = model("listboxGroup");
    EXPECT_EQ(rowsOf(groups, Qt::DisplayRole),
              (QStringList{u("All Contacts (0)|1"), u("Freunde (0)|") + QString::number(m_friends)}));
    EXPECT_EQ(get<GroupList>("listboxGroup").ListIndex(), 0);
    // Five lines are counted: the blank line and the heading are among them, though the heading is
    // not stored.
    EXPECT_EQ(get<QLabel>("lblDatensatz").text(), u("5"));
    get<GroupList>("listboxGroup").setListIndex(-1);
    EXPECT_FALSE(forward().isEnabled());
    get<GroupList>("listboxGroup").setListIndex(1);
    EXPECT_TRUE(forward().isEnabled());

    importAndWait();
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{u("Daten wurden importiert")});
    const QString g = QString::number(m_friends);
    // The quotes come off, but a delimiter between them still splits: "Bau; Stein" leaves Bau in
    // column 4, and the rest falls into a fifth column that is not mapped. The blank line becomes
    // a contact with empty fields, so four rows are stored, and byte 0x80 is read as the euro
    // sign.
    EXPECT_EQ(stored(), (QStringList{u("Müller|Jürgen|Bäckerei|0049151|") + g, u("Straßer|Anna|Bau|0049152|") + g,
                                     u("||||") + g, u("Koch||€uro GmbH|0049153|") + g}));
}

TEST_F(WinImportTest, AUtf8FileWithAByteOrderMarkReadsTheSame)
{
    open();
    get<QComboBox>("PopupMenu1").setCurrentIndex(1);
    get<QRadioButton>("radioComma").click();
    toGroupPage(file("\xEF\xBB\xBFNachname,Vorname\nM\xc3\xbcller,J\xc3\xbcrgen\n"), {1, 2}, true);
    importAndWait();
    EXPECT_EQ(stored(), QStringList{u("Müller|Jürgen|||1")});
}

TEST_F(WinImportTest, TheColumnListAndTheMappingFollowTheFirstLine)
{
    open();
    chooseFile(file("Name;Vorname;Firma;Handy\nA;B;C;D\n"));
    forward().click();
    EXPECT_EQ(page(), 1);
    waitForTask("ThreadReadColumns1");
    EXPECT_EQ(rowsOf(model("listboxImportColumns")),
              (QStringList{u("1|Name"), u("2|Vorname"), u("3|Firma"), u("4|Handy")}));
    EXPECT_EQ(model("listboxImportColumns").headerData(1, Qt::Horizontal).toString(), u("Überschrift"));

    // A drop lands at the end wherever it is dropped; the same column twice gives two rows.
    QMimeData drop;
    drop.setText(u("3\tFirma"));
    ASSERT_TRUE(mapping().dropMimeData(&drop, Qt::CopyAction, -1, -1, QModelIndex()));
    ASSERT_TRUE(mapping().dropMimeData(&drop, Qt::CopyAction, 0, 0, mapping().index(0, 0)));
    // A double click, or Return, on a column maps it too.
    auto& columns = get<QAbstractItemView>("listboxImportColumns");
    emit columns.activated(columns.model()->index(0, 0));
    EXPECT_EQ(rowsOf(mapping()), (QStringList{u("3|Firma"), u("3|Firma"), u("1|Name")}));

    // A row dragged within the list moves to where it is dropped.
    std::unique_ptr<QMimeData> dragged(mapping().mimeData({mapping().index(2, 0)}));
    // Data made by the mapping's own mimeData() moves a row, where the plain text above added one:
    // there are still three rows, and the last now stands first.
    ASSERT_TRUE(mapping().dropMimeData(dragged.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    EXPECT_EQ(rowsOf(mapping()), (QStringList{u("1|Name"), u("3|Firma"), u("3|Firma")}));

    // The delete key takes the selected row away; with none selected it takes nothing.
    auto& list = get<ListBox>("listboxColumns");
    list.setListIndex(-1);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(mapping().rowCount(), 3);
    list.setListIndex(1);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(rowsOf(mapping()), (QStringList{u("1|Name"), u("3|Firma")}));

    // Missing mapping rows read as no column.
    EXPECT_EQ(mapping().mapping(), (std::array<int, 4>{1, 3, 0, 0}));
    forward().click();
    waitForTask("ThreadCSVPreview1");
    // Columns 1 and 3 fill the first two fields, so Firma shows up as the first name and the other
    // two stay empty: the place in the mapping list decides the field, not the heading.
    EXPECT_EQ(rowsOf(model("ListboxImportPreview")), (QStringList{u("Name|Firma||"), u("A|C||")}));
}

TEST_F(WinImportTest, TheHeadingBoxTakesTheFirstRowAwayAndPutsItBackWhole)
{
    winImport& w = open();
    // CSVHasHeading joins the heading's fields with slashes, so Name/Teil makes four fields look
    // like five. Splitting that text to put the row back would shift the cells; the last check,
    // with Name/Teil whole in the first cell, rules that out.
    chooseFile(file("Name/Teil;Vorname;Firma;Handy\nA;B;C;D\n"));
    forward().click();
    waitForTask("ThreadReadColumns1");
    map({1, 2, 3, 4});
    forward().click();
    waitForTask("ThreadCSVPreview1");
    auto& box = get<QCheckBox>("chkCSVHasHeading");
    EXPECT_EQ(box.text(), u("Erste Zeile enthält Überschrift"));
    box.setChecked(true);
    EXPECT_EQ(w.CSVHasHeading, u("Name/Teil/Vorname/Firma/Handy"));
    EXPECT_EQ(rowsOf(model("ListboxImportPreview")), QStringList{u("A|B|C|D")});
    box.setChecked(false);
    EXPECT_EQ(rowsOf(model("ListboxImportPreview")), (QStringList{u("Name/Teil|Vorname|Firma|Handy"), u("A|B|C|D")}));
}

TEST_F(WinImportTest, TheHeadingBoxOnAnEmptyPreviewDoesNothing)
{
    open();
    chooseFile(file("A;B\nC;D\n"));
    forward().click();
    waitForTask("ThreadReadColumns1");
    map({1, 2});
    forward().click();
    // Ticked before the preview task has read its first line.
    auto& box = get<QCheckBox>("chkCSVHasHeading");
    // Nothing has waited since the click, so the preview is still empty. The box must not act on a
    // row it did not take: once the preview is complete, unticking it adds none, and just the
    // file's two lines are listed.
    box.setChecked(true);
    EXPECT_EQ(model("ListboxImportPreview").rowCount(), 0);
    waitForTask("ThreadCSVPreview1");
    box.setChecked(false);
    EXPECT_EQ(rowsOf(model("ListboxImportPreview")), (QStringList{u("A|B||"), u("C|D||")}));
}

TEST_F(WinImportTest, ImportWaitsUntilThePreviewIsComplete)
{
    QByteArray bytes;
    // 40000 lines keep the preview busy, so that it is still running when the second of two clicks
    // without a wait between them reaches the group page.
    for (int i = 0; i < 40000; ++i)
        bytes += "Name" + QByteArray::number(i) + ";0049" + QByteArray::number(i) + "\n";
    open();
    chooseFile(file(bytes));
    forward().click();
    waitForTask("ThreadReadColumns1");
    map({1, 0, 0, 2});
    forward().click();
    forward().click();
    ASSERT_EQ(page(), 3);
    auto* preview = window().findChild<CsvPreviewTask*>(QStringLiteral("ThreadCSVPreview1"));
    ASSERT_TRUE(preview->isRunning());
    EXPECT_FALSE(forward().isEnabled());
    waitForTask("ThreadCSVPreview1");
    EXPECT_TRUE(forward().isEnabled());
    EXPECT_EQ(get<QLabel>("lblDatensatz").text(), u("40000"));
    importAndWait();
    EXPECT_EQ(column(db(), QStringLiteral("SELECT count(*) FROM addressbook")), QStringList{u("40000")});
}

TEST_F(WinImportTest, ClosingMidImportKeepsWhatWasStoredAndStopsEverything)
{
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "Name" + QByteArray::number(i) + ";0049" + QByteArray::number(i) + "\n";
    open();
    toGroupPage(file(bytes), {1, 0, 0, 2}, false);
    auto* task = window().findChild<CsvImportTask*>(QStringLiteral("ThreadCSVImport2DB1"));
    // Short batches, so that the close comes while most rows are still to come.
    task->setBatchMs(5);
    forward().click();
    EXPECT_FALSE(forward().isEnabled());
    // At least one row has to be stored and the task still be running at the close, or the bounds
    // on kept below, more than 0 and fewer than 100000, would say nothing about an interrupted
    // import.
    ASSERT_TRUE(QTest::qWaitFor([task] { return task->stored() > 0; }, 30000));
    ASSERT_TRUE(task->isRunning());
    get<QPushButton>("PushButton4").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(winImport::existing(), nullptr);

    const QStringList count = column(db(), QStringLiteral("SELECT count(*) FROM addressbook"));
    ASSERT_EQ(count.size(), 1);
    const int kept = count.at(0).toInt();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 100000);
    // The number in the message is compared with the rows really in the table, so what was stored
    // before the close must both survive it and be counted exactly.
    EXPECT_EQ(m_test.dialogs.messages(),
              QStringList{u("Der Import wurde abgebrochen. %1 Kontakte wurden importiert.").arg(kept)});
    // Nothing goes on behind the closed window, and no new one is made.
    QTest::qWait(100);
    EXPECT_EQ(column(db(), QStringLiteral("SELECT count(*) FROM addressbook")), count);
    EXPECT_EQ(winImport::existing(), nullptr);
}

TEST_F(WinImportTest, AWriterHoldingTheLockHoldsUpTheImportButNotTheWindow)
{
    std::unique_ptr<Database> writer = db().another();
    ASSERT_TRUE(writer->connect());
    const QString path = file("A;1\nB;2\nC;3\n");
    // The first pass ends with a DELETE so that the second starts on an empty table; closed while
    // it waits, that one expects no rows at all.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed while it waits" : "waited for");
        m_test.dialogs.clear();
        open();
        toGroupPage(path, {1, 2}, false);
        ASSERT_TRUE(writer->beginWriting());
        forward().click();
        auto* task = window().findChild<CsvImportTask*>(QStringLiteral("ThreadCSVImport2DB1"));
        ASSERT_NE(task, nullptr);
        // No group is added while the import writes.
        EXPECT_FALSE(get<QToolButton>("bevelAddGroup").isEnabled());
        // The window goes on taking its events while the import waits for the lock, and another group chosen
        // meanwhile is the one the rows join.
        int turns = 0;
        // A timer of 0 ms fires whenever the event loop comes round. An import that blocked the
        // loop while it waited for the lock would keep the count from reaching 20.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++turns; });
        ticker.start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return turns >= 20; }, 20000));
        // The group changes after the import was started but before it could write a row, and the
        // rows must still carry the id of row 1.
        get<GroupList>("listboxGroup").setListIndex(1);
        EXPECT_TRUE(task->isRunning());
        EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
        if (closed) {
            get<QPushButton>("PushButton4").click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(winImport::existing(), nullptr);
            // The lock was held until the window was gone, so the import had no chance to store a
            // row, which the 0 in the message reflects.
            ASSERT_TRUE(writer->commit());
            EXPECT_EQ(m_test.dialogs.messages(),
                      QStringList{u("Der Import wurde abgebrochen. 0 Kontakte wurden importiert.")});
            EXPECT_EQ(stored(), QStringList());
            continue;
        }
        ASSERT_TRUE(writer->commit());
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return winImport::existing() == nullptr || !winImport::existing()->isVisible(); }, 30000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{u("Daten wurden importiert")});
        const QString g = QString::number(m_friends);
        EXPECT_EQ(stored(), (QStringList{u("A|1|||") + g, u("B|2|||") + g, u("C|3|||") + g}));
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM addressbook")));
    }
}

TEST_F(WinImportTest, TheCloseBoxStopsThePreviewToo)
{
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "Name;Vorname\n";
    open();
    chooseFile(file(bytes));
    forward().click();
    waitForTask("ThreadReadColumns1");
    forward().click();
    // Closing the window itself, without PushButton4, has to end the task as well. Unlike a close
    // during the import it gives no message, since nothing was being stored yet.
    window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(winImport::existing(), nullptr);
    QTest::qWait(50);
    EXPECT_EQ(winImport::existing(), nullptr);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(WinImportTest, FailedRowsAreCountedAndReported)
{
    // RAISE(ABORT) undoes just the one INSERT, so Gut stays stored and Auch gut still gets its
    // turn: 2 of 3.
    ASSERT_TRUE(db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON addressbook "
                                            "WHEN new.name = 'Schlecht' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    open();
    toGroupPage(file("Gut\nSchlecht\nAuch gut\n"), {1}, false);
    importAndWait();
    EXPECT_EQ(m_test.dialogs.messages(),
              QStringList{u("Der Import ist unvollständig: 2 von 3 Kontakten wurden importiert. 1 Kontakt konnte "
                            "nicht gespeichert werden.")});
}

TEST_F(WinImportTest, AFullDiskOrAReadOnlyFolderSaysNothingWasImportedAndKeepsTheAddressBook)
{
    ASSERT_TRUE(
        db().execute(QStringLiteral("INSERT INTO addressbook (name, phone, group_id) VALUES ('Alt', '0171', '1')")));
    const QStringList before = stored();
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full disk" : "read-only preferences folder");
        m_test.dialogs.clear();
        open();
        toGroupPage(file("A;1\nB;2\nC;3\n"), {1, 2}, false);
        {
            // The optionals confine the trouble to the import: the wizard gets to the group page
            // under normal conditions, and the end of this block lifts the trouble before the
            // checks read the database.
            std::optional<FullDisk> fullDisk;
            std::optional<ReadOnlyFolder> readOnly;
            if (full) {
                fullDisk.emplace();
                ASSERT_TRUE(fullDisk->isFull());
            } else {
                readOnly.emplace(m_test.folders.preferences());
                if (!readOnly->isReadOnly()) {
                    // The skip returns from the test at once, so the window waiting on the group
                    // page is closed first.
                    closeAllWindows();
                    GTEST_SKIP() << readOnly->why().toStdString();
                }
            }
            importAndWait();
        }
        EXPECT_EQ(m_test.dialogs.messages(),
                  QStringList{u("Der Import ist unvollständig: 0 von 3 Kontakten wurden importiert. 3 Kontakte "
                                "konnten nicht gespeichert werden.")});
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(column(db(), QStringLiteral("PRAGMA integrity_check")), QStringList{u("ok")});
        // Just the database file may be left in the folder; a journal that stayed behind beside it
        // would fail this.
        EXPECT_EQ(QDir(m_test.folders.preferences()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u("net.kvelta.pref")});
    }
}

TEST_F(WinImportTest, AFileThatCannotBeReadSaysSoAndGoesBackToTheChoice)
{
    open();
    const QString path = file("A;B\n");
    chooseFile(path);
    ASSERT_TRUE(QFile::remove(path));
    forward().click();
    waitForTask("ThreadReadColumns1");
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{u("Die Datei konnte nicht gelesen werden.")});
    // The forward click had already turned to page 1; the failure takes the wizard back to page 0
    // with the window still open, so a new choice needs no reopening.
    EXPECT_EQ(page(), 0);
    // Another file goes on from there.
    chooseFile(file("C;D\n", "andere.csv"));
    forward().click();
    waitForTask("ThreadReadColumns1");
    EXPECT_EQ(rowsOf(model("listboxImportColumns")), (QStringList{u("1|C"), u("2|D")}));
}

// The message is German whatever the desktop's language, its number too.
TEST_F(WinImportTest, AFirstLineOfTooManyColumnsIsRefusedInGerman)
{
    struct Case
    {
        const char* name;
        QLocale desktop;
    };
    const Case cases[] = {
        {"an English desktop", QLocale(QLocale::English, QLocale::UnitedStates)},
        {"a German desktop", QLocale(QLocale::German, QLocale::Germany)},
    };
    // The desktop's language for one case, given back after it.
    struct DesktopLocale
    {
        explicit DesktopLocale(const QLocale& locale) { QLocale::setDefault(locale); }
        ~DesktopLocale() { QLocale::setDefault(before); }
        // A default-constructed QLocale holds the default of that moment, and members are set up
        // before the constructor's body runs, so this keeps the locale from before the change.
        QLocale before;
    };
    // A line of maxColumns delimiters has one column more than that: 10,000 semicolons make 10,001
    // columns, just over the limit.
    const QString path = file(QByteArray(CsvColumnsTask::maxColumns, ';') + "\nA;B\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_test.dialogs.clear();
        {
            // The message is put together inside this block, while the case's locale is the
            // default. It has to read 10.000 on both desktops; a number formatted by the English
            // default would read 10,000.
            const DesktopLocale desktop(c.desktop);
            open();
            chooseFile(path);
            forward().click();
            waitForTask("ThreadReadColumns1");
        }
        EXPECT_EQ(
            m_test.dialogs.messages(),
            QStringList{u("Die Datei konnte nicht gelesen werden.\n\nDie erste Zeile hat mehr als 10.000 Spalten.")});
        EXPECT_EQ(page(), 0);
        window().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WinImportTest, EmptyAndBinaryFilesGiveRowsWithoutHarm)
{
    open();
    // An empty file has no columns to map but still yields one record of four empty fields, which
    // is stored as a contact in group 1.
    toGroupPage(file(""), {1, 2, 3, 4}, false);
    EXPECT_EQ(model("listboxImportColumns").rowCount(), 0);
    EXPECT_EQ(rowsOf(model("ListboxImportPreview")), QStringList{u("|||")});
    importAndWait();
    EXPECT_EQ(stored(), QStringList{u("||||1")});

    QByteArray binary;
    // 131 is odd, so any 256 steps in a row pass through all 256 byte values, zero, quotes and
    // line ends among them; i = 2, for example, gives 269 % 256 = 13, a carriage return.
    for (int i = 0; i < 20000; ++i)
        binary += static_cast<char>((i * 131 + 7) % 256);
    open();
    toGroupPage(file(binary, "binaer.dat"), {1, 2, 3, 4}, false);
    EXPECT_GT(model("ListboxImportPreview").rowCount(), 0);
    importAndWait();
}

TEST_F(WinImportTest, ANewGroupCanBeMadeOnTheGroupPage)
{
    open();
    toGroupPage(file("Neu\n"), {1}, false);
    auto& add = get<QToolButton>("bevelAddGroup");
    EXPECT_TRUE(add.isVisible());
    add.click();
    auto& groups = get<GroupList>("listboxGroup");
    ASSERT_TRUE(groups.isEditing());
    // The name goes straight into the model at the cell being edited, and the editor is closed
    // afterwards. The new group then stands at row 2, after All Contacts and Freunde.
    groups.model()->setData(groups.editedCell(), u("Import"));
    groups.closeOpenEditor();
    groups.setListIndex(2);
    // Its name is given as it is added; afterwards it stays as it is.
    groups.setFocus();
    QTest::keyClick(&groups, Qt::Key_F2);
    EXPECT_FALSE(groups.isEditing());
    EXPECT_FALSE(groups.model()->flags(groups.model()->index(2, 0)).testFlag(Qt::ItemIsEditable));
    importAndWait();
    const QStringList id = column(db(), QStringLiteral("SELECT id FROM groups WHERE group_name = 'Import'"));
    ASSERT_EQ(id.size(), 1);
    EXPECT_EQ(stored(), QStringList{u("Neu||||") + id.at(0)});
}

} // namespace
