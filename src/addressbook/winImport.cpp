/*
 * Leads through four pages that read contacts from a delimited text file into the database: file
 * and format, assignment of columns, preview, target group. btnForward_Action starts the work of
 * the next step and turns the page; one task fills m_columns from the first line, the next fills
 * m_preview using the mapping, and the last stores the rows of m_preview. The Finished handlers
 * report the outcome, and a first line that cannot be read leads back to the file page.
 * updateForward decides from the current page whether the forward button can be used, so it is
 * called after each change that its conditions depend on. Closing stops the tasks and waits for a
 * running import.
 */
#include "addressbook/winImport.h"

#include "addressbook/ColumnMappingModel.h"
#include "addressbook/CsvColumnsTask.h"
#include "addressbook/CsvImportTask.h"
#include "addressbook/CsvPreviewTask.h"
#include "addressbook/GroupList.h"
#include "addressbook/ImportColumnsModel.h"
#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "controls/ListBox.h"
#include "controls/ListEditPictures.h"
#include "controls/RadioSelection.h"
#include "core/App.h"
#include "core/FileTypes.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/RegularFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QToolButton>

using ControlText::addPlainLabel;

namespace {

constexpr QSize designSize(600, 400);

// The values are the indexes of the pages in PagePanel1. buildControls creates one widget for each
// value from FilePage to GroupPage, so the numbers have to stay without gaps and in the order the
// user walks through.
enum Page
{
    FilePage,
    MappingPage,
    PreviewPage,
    GroupPage,
};

const QString unreadable = QStringLiteral("Die Datei konnte nicht gelesen werden.");

// Why the file was not read (whole); line is the number of the line that stopped it.
QString readFailure(CsvLineReader::Failure failure, const QString& path, int line)
{
    // Each failure kind has its own case and there is no default, so a compiler can warn when a
    // new kind is added without a text.
    switch (failure) {
    case CsvLineReader::Failure::NotRegular:
        return unreadable + QStringLiteral("\n\n") + RegularFile::notRegularText(path);
    case CsvLineReader::Failure::LineTooLong:
        // The only text that uses the line number. The limit is held in bytes and shown in whole
        // MB by integer division.
        return unreadable + QStringLiteral("\n\nZeile %1 ist länger als %2 MB; was danach kommt, wurde nicht gelesen.")
                                .arg(line)
                                .arg(CsvLineReader::maxLineBytes / (1024 * 1024));
    case CsvLineReader::Failure::TooManyFields:
        // The text is German on every desktop, and so is its number's thousands separator.
        return unreadable + QStringLiteral("\n\nDie erste Zeile hat mehr als %1 Spalten.")
                                .arg(QLocale(QLocale::German).toString(CsvColumnsTask::maxColumns));
    // Nothing more is known about these two, so the general sentence stands alone.
    case CsvLineReader::Failure::None:
    case CsvLineReader::Failure::Unreadable:
        break;
    }
    return unreadable;
}

QString contacts(int count)
{
    // Only 1 takes the singular: 0 gives "0 Kontakte", 1 gives "1 Kontakt", 2 gives "2 Kontakte".
    return count == 1 ? QStringLiteral("1 Kontakt") : QStringLiteral("%1 Kontakte").arg(count);
}

} // namespace

winImport::winImport(App& app)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winImport"));
    // While it is open the other windows take no input; it is still shown without waiting for it.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Importieren"));
    setFixedSize(designSize);
    // The models come first: the tasks take references to them, and the pages built in
    // buildControls set them on their lists.
    m_columns = new ImportColumnsModel(this);
    m_mapping = new ColumnMappingModel(this);
    m_preview = new CsvPreviewModel(this);

    ThreadReadColumns1 = new CsvColumnsTask(*m_columns, this);
    ThreadReadColumns1->setObjectName(QStringLiteral("ThreadReadColumns1"));
    ThreadCSVPreview1 = new CsvPreviewTask(*m_preview, this);
    ThreadCSVPreview1->setObjectName(QStringLiteral("ThreadCSVPreview1"));
    buildControls();
    // Works on the same model that the preview task fills, so what the user sees in the preview,
    // less a heading row taken out, is what gets stored.
    ThreadCSVImport2DB1 = new CsvImportTask(m_app.DBprefs(), *m_preview, this);
    ThreadCSVImport2DB1->setObjectName(QStringLiteral("ThreadCSVImport2DB1"));

    connect(ThreadReadColumns1, &CooperativeTask::finished, this, &winImport::ThreadReadColumns1_Finished);
    connect(ThreadCSVPreview1, &CsvPreviewTask::progress, this, &winImport::ThreadCSVPreview1_Progress);
    connect(ThreadCSVPreview1, &CooperativeTask::finished, this, &winImport::ThreadCSVPreview1_Finished);
    connect(ThreadCSVImport2DB1, &CsvImportTask::progress, this, &winImport::ThreadCSVImport2DB1_Progress);
    connect(ThreadCSVImport2DB1, &CsvImportTask::finished, this, &winImport::ThreadCSVImport2DB1_Finished);
    // No file is chosen yet, so this leaves the forward button disabled. It needs the buttons, the
    // pages and the preview task, and therefore comes last.
    updateForward();
}

winImport::~winImport() = default;

void winImport::buildControls()
{
    m_layout = new DesignLayout(*this, designSize);
    PagePanel1 = m_layout->add<QStackedWidget>(this, "PagePanel1", {0, 0, 600, 350});
    m_layout->follow(PagePanel1);
    // The empty pages are added in enum order before any is filled, so that widget(FilePage) and
    // the others find the page of that number.
    for (int page = FilePage; page <= GroupPage; ++page)
        PagePanel1->addWidget(new QWidget(PagePanel1));
    buildFilePage(PagePanel1->widget(FilePage));
    buildMappingPage(PagePanel1->widget(MappingPage));
    buildPreviewPage(PagePanel1->widget(PreviewPage));
    buildGroupPage(PagePanel1->widget(GroupPage));
    PagePanel1->setCurrentIndex(FilePage);

    PushButton4 = m_layout->add<QPushButton>(this, "PushButton4", {20, 362, 100, 26});
    PushButton4->setText(QStringLiteral("Close"));
    lblDatensatz = addPlainLabel(*m_layout, this, "lblDatensatz", {200, 365, 200, 20}, QStringLiteral("Datensatz:"));
    lblDatensatz->setAlignment(Qt::AlignCenter);
    btnForward = m_layout->add<QPushButton>(this, "btnForward", {480, 362, 100, 26});
    btnForward->setText(QStringLiteral("Weiter"));
    m_layout->apply();

    connect(PushButton4, &QPushButton::clicked, this, &winImport::PushButton4_Action);
    connect(btnForward, &QPushButton::clicked, this, &winImport::btnForward_Action);
}

void winImport::buildFilePage(QWidget* page)
{
    Label1 = addPlainLabel(*m_layout, page, "Label1", {20, 10, 560, 38}, QStringLiteral("Adressbuch importieren"));
    ControlText::setFittingPointSize(*Label1, 25, {560, 38});
    Label2 =
        addPlainLabel(*m_layout, page, "Label2", {20, 54, 560, 92},
                      QStringLiteral("Hier können Sie einfach und schnell Kontakte in Ihr Adressbuch einlesen. Zur\n"
                                     "Sicherheit sollten Sie sich vorher eine Kopie Ihres aktuellen Adressbuches\n"
                                     "machen. Gehen Sie dazu auf \"Datei\" --> \"Backup sichern\". Sollte dann etwas\n"
                                     "beim Importieren schief gelaufen sein, können Sie mit \"Backup\n"
                                     "wiederherstellen\" Ihr gesichertes Adressbuch wieder einlesen."));
    Label3 = addPlainLabel(*m_layout, page, "Label3", {20, 156, 120, 22}, QStringLiteral("Datei auswählen:"));
    PushButton3 = m_layout->add<QPushButton>(page, "PushButton3", {140, 154, 110, 26});
    PushButton3->setText(QStringLiteral("Durchsuchen"));
    lblImportPath = addPlainLabel(*m_layout, page, "lblImportPath", {260, 156, 320, 22}, QString());

    GroupBox1 = m_layout->add<QGroupBox>(page, "GroupBox1", {20, 190, 560, 150});
    GroupBox1->setTitle(QStringLiteral("Importeinstellungen"));
    radioSemicolon = m_layout->add<QRadioButton>(GroupBox1, "radioSemicolon", {35, 216, 200, 22});
    radioSemicolon->setText(QStringLiteral("Semikolon getrennt (;)"));
    radioSemicolon->setChecked(true);
    radioComma = m_layout->add<QRadioButton>(GroupBox1, "radioComma", {35, 244, 200, 22});
    radioComma->setText(QStringLiteral("Komma getrennt (,)"));
    radioTab = m_layout->add<QRadioButton>(GroupBox1, "radioTab", {35, 272, 200, 22});
    radioTab->setText(QStringLiteral("Tabulator getrennt"));
    Label9 = addPlainLabel(*m_layout, GroupBox1, "Label9", {270, 216, 80, 22}, QStringLiteral("Encodings:"));
    PopupMenu1 = m_layout->add<QComboBox>(GroupBox1, "PopupMenu1", {350, 215, 150, 24});
    PopupMenu1->addItems({QStringLiteral("Windows"), QStringLiteral("UTF-8")});
    PopupMenu1->setCurrentIndex(0);
    chkSeparator = m_layout->add<QCheckBox>(GroupBox1, "chkSeparator", {270, 250, 240, 22});
    chkSeparator->setText(QStringLiteral("Texttrenner verwenden"));
    lblSeparator =
        addPlainLabel(*m_layout, GroupBox1, "lblSeparator", {270, 284, 80, 22}, QStringLiteral("Texttrenner"));
    lblSeparator->setEnabled(false);
    cmbSeparator = m_layout->add<QComboBox>(GroupBox1, "cmbSeparator", {350, 283, 80, 24});
    // A separator other than the listed quotation mark can be typed; NoInsert and the missing
    // completer leave the typed text as it is and the list unchanged.
    cmbSeparator->setEditable(true);
    cmbSeparator->setInsertPolicy(QComboBox::NoInsert);
    cmbSeparator->setCompleter(nullptr);
    cmbSeparator->addItem(QStringLiteral("\""));
    cmbSeparator->setCurrentIndex(0);
    cmbSeparator->setEnabled(false);

    connect(PushButton3, &QPushButton::clicked, this, &winImport::PushButton3_Action);
    // CSVDelimiter holds a character code that currentFormat turns into a QChar: 59 is the
    // semicolon, 44 the comma and 9 the tab.
    RadioSelection::onSelected(radioSemicolon, this, [this] { CSVDelimiter = 59; });
    RadioSelection::onSelected(radioComma, this, [this] { CSVDelimiter = 44; });
    RadioSelection::onSelected(radioTab, this, [this] { CSVDelimiter = 9; });
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &winImport::PopupMenu1_Change);
    connect(chkSeparator, &QCheckBox::toggled, this, &winImport::chkSeparator_Action);
}

void winImport::buildMappingPage(QWidget* page)
{
    Label7 = addPlainLabel(*m_layout, page, "Label7", {20, 10, 560, 30}, QStringLiteral("Spalten zuordnen"));
    ControlText::setFittingPointSize(*Label7, 16, {560, 30});

    Label8 = addPlainLabel(*m_layout, page, "Label8", {20, 50, 180, 20}, QStringLiteral("Spalten aus Importdatei"));
    listboxImportColumns = m_layout->add<ListBox>(page, "listboxImportColumns", {20, 72, 180, 268});
    listboxImportColumns->setModel(m_columns);
    listboxImportColumns->setColumnsResizable(false);
    listboxImportColumns->horizontalHeader()->setStretchLastSection(true);
    listboxImportColumns->setColumnWidth(0, 50);
    listboxImportColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A pure source: columns can be dragged out of this list, but nothing can be dropped on it.
    listboxImportColumns->setDragEnabled(true);
    listboxImportColumns->setDragDropMode(QAbstractItemView::DragOnly);

    Label10 = addPlainLabel(*m_layout, page, "Label10", {210, 50, 180, 20}, QStringLiteral("hier reinschieben"));
    listboxColumns = m_layout->add<ListBox>(page, "listboxColumns", {210, 72, 180, 268});
    listboxColumns->setModel(m_mapping);
    listboxColumns->horizontalHeader()->hide();
    listboxColumns->setColumnsResizable(false);
    listboxColumns->horizontalHeader()->setStretchLastSection(true);
    listboxColumns->setColumnWidth(0, 50);
    listboxColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listboxColumns->setDragEnabled(true);
    listboxColumns->setAcceptDrops(true);
    listboxColumns->setDropIndicatorShown(true);
    // A drop goes in between the rows and does not overwrite the row under the pointer.
    listboxColumns->setDragDropOverwriteMode(false);
    listboxColumns->setDragDropMode(QAbstractItemView::DragDrop);
    // Copying leaves the dragged column in the import list, so the same column can be used more
    // than once.
    listboxColumns->setDefaultDropAction(Qt::CopyAction);
    // Routes the list's key presses through eventFilter, which is how the Delete key takes a
    // column out of the mapping.
    listboxColumns->installEventFilter(this);

    Label11 =
        addPlainLabel(*m_layout, page, "Label11", {400, 50, 180, 20}, QStringLiteral("und in diese Folge bringen"));
    Listbox1 = m_layout->add<QListWidget>(page, "Listbox1", {400, 72, 180, 100});
    // A legend beside the mapping list: it shows the order in which the columns are to be
    // arranged.
    Listbox1->addItems(
        {QStringLiteral("Nachname"), QStringLiteral("Vorname"), QStringLiteral("Firma"), QStringLiteral("Handynr.")});
    Listbox1->setSelectionMode(QAbstractItemView::SingleSelection);

    // A double click or Return on a column maps it as a drop would, for those who do not drag.
    connect(listboxImportColumns, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { listboxImportColumns_Activated(index.row()); });
}

void winImport::buildPreviewPage(QWidget* page)
{
    Label6 = addPlainLabel(*m_layout, page, "Label6", {20, 10, 560, 24}, QStringLiteral("Vorschau:"));
    ListboxImportPreview = m_layout->add<ListBox>(page, "ListboxImportPreview", {20, 38, 560, 270});
    ListboxImportPreview->setModel(m_preview);
    // The four contact fields share the list's width equally.
    ListboxImportPreview->setColumnShares({25, 25, 25, 25});
    ListboxImportPreview->setColumnsResizable(false);
    ListboxImportPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListboxImportPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListboxImportPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chkCSVHasHeading = m_layout->add<QCheckBox>(page, "chkCSVHasHeading", {20, 316, 300, 22});
    chkCSVHasHeading->setText(QStringLiteral("Erste Zeile enthält Überschrift"));
    connect(chkCSVHasHeading, &QCheckBox::toggled, this, &winImport::chkCSVHasHeading_Action);
}

void winImport::buildGroupPage(QWidget* page)
{
    Label12 = addPlainLabel(*m_layout, page, "Label12", {20, 10, 560, 30}, QStringLiteral("Importieren nach"));
    ControlText::setFittingPointSize(*Label12, 16, {560, 30});
    Label13 = addPlainLabel(*m_layout, page, "Label13", {20, 48, 560, 20},
                            QStringLiteral("Adressbuch Gruppe auswählen oder neue erstellen"));
    listboxGroup = new GroupList(m_app.DBprefs(), GroupList::Style::Chooser, page);
    listboxGroup->setObjectName(QStringLiteral("listboxGroup"));
    m_layout->place(listboxGroup, {20, 74, 560, 230});
    // Shown, since the page asks the user to create a group if need be.
    bevelAddGroup =
        ListEditPictures::addButton(*m_layout, page, "bevelAddGroup", {20, 310, 28, 28}, ListEditPictures::Action::Add);

    connect(listboxGroup, &ListBox::Change, this, &winImport::listboxGroup_Change);
    connect(bevelAddGroup, &QToolButton::clicked, this, &winImport::bevelAddGroup_Action);
    connect(listboxGroup, &GroupList::writeFailed, this, [this] { m_app.DisplayDatabaseError(false); });
}

void winImport::ReadListboxGroup()
{
    listboxGroup->ReadListboxGroup(true);
}

bool winImport::eventFilter(QObject* watched, QEvent* event)
{
    // The result decides who gets the key: true ends the event here, false passes it on to the
    // list, so arrow keys and the like keep working.
    if (watched == listboxColumns && event->type() == QEvent::KeyPress)
        return listboxColumns_KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

void winImport::closeEvent(QCloseEvent* event)
{
    // A close asked for while the import winds down: the first one closes the window.
    if (m_closing) {
        event->ignore();
        return;
    }
    // The two reading tasks are simply stopped; they only fill models that go with the window. The
    // import needs the wait below because it writes to the database.
    ThreadReadColumns1->Kill();
    ThreadCSVPreview1->Kill();
    if (ThreadCSVImport2DB1->isRunning()) {
        // The import commits what it holds and ends, on its own thread; meanwhile this thread goes on handling
        // events, so the window is drawn and no disk is waited for here.
        const QScopedValueRollback closing(m_closing, true);
        QEventLoop loop;
        // Either signal ends the wait: stopped when the import gives way to Kill, finished when it
        // was done just before. Both are connected before Kill is called, so neither can be missed
        // and leave the loop running.
        connect(ThreadCSVImport2DB1, &CsvImportTask::stopped, &loop, &QEventLoop::quit);
        connect(ThreadCSVImport2DB1, &CsvImportTask::finished, &loop, &QEventLoop::quit);
        ThreadCSVImport2DB1->Kill();
        loop.exec();
        // Read only after the loop has ended, when no further rows are added to the count.
        const int stored = ThreadCSVImport2DB1->stored();
        m_app.platform().dialogs.message(
            QStringLiteral("Der Import wurde abgebrochen. %1 %2 importiert.")
                .arg(contacts(stored), stored == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden")));
    }
    QWidget::closeEvent(event);
}

void winImport::PushButton3_Action()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Importieren");
    request.filter = FileTypes::TextPlain().filter();
    const QString file = m_app.platform().fileDialogs.openFile(request);
    // Asked before the isFile test below, which would turn such a file away without a word; here
    // the user learns the reason. The line number 0 is not used for this failure.
    if (!file.isEmpty() && RegularFile::isSpecial(file)) {
        m_app.platform().dialogs.message(readFailure(CsvLineReader::Failure::NotRegular, file, 0));
        return;
    }
    // A cancelled dialog, or a name that is no file, keeps the earlier choice and its label.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // The label has room for the bare name only; CSVPath keeps the full path for the tasks.
    lblImportPath->setText(QFileInfo(file).fileName());
    CSVPath = file;
    updateForward();
}

void winImport::PopupMenu1_Change()
{
    // Kept as the text of the entry; currentFormat translates it into an encoding.
    CSVEncodings = PopupMenu1->currentText();
}

void winImport::chkSeparator_Action()
{
    cmbSeparator->setEnabled(chkSeparator->isChecked());
    lblSeparator->setEnabled(chkSeparator->isChecked());
}

void winImport::listboxImportColumns_Activated(int row)
{
    // Uses the same text a drag would carry, so both ways give the mapping the same input: column
    // 3 named "Firma" arrives as 3, a tab and "Firma".
    if (row >= 0 && row < m_columns->rowCount())
        m_mapping->appendText(m_columns->dragText(row));
}

bool winImport::listboxColumns_KeyDown(int key)
{
    // Delete counts as handled even with no row selected, so it never reaches the list itself;
    // other keys are reported as not handled.
    if (key != Qt::Key_Delete)
        return false;
    const int row = listboxColumns->ListIndex();
    if (row >= 0)
        m_mapping->remove(row);
    return true;
}

void winImport::chkCSVHasHeading_Action()
{
    if (chkCSVHasHeading->isChecked()) {
        // With no row yet there is nothing to take away, and unticking puts nothing back.
        if (m_preview->size() == 0)
            return;
        // Taken out of the preview model, the heading is no longer among the rows the import
        // stores.
        Contact heading = m_preview->take(0);
        // The four cells in the order of the contact fields: a first line of Name, Vorname, Firma
        // and Telefon gives "Name/Vorname/Firma/Telefon". Built before the row is moved away
        // below.
        CSVHasHeading =
            QStringList{heading.name, heading.first_name, heading.company, heading.phone}.join(QLatin1Char('/'));
        // Kept so that unticking can put the row back in first place.
        m_headingRow = std::move(heading);
        return;
    }
    // Empty when the box was ticked with no rows in the preview; nothing is inserted then. The
    // reset after the insert keeps the heading from coming back twice.
    if (m_headingRow) {
        m_preview->insert(0, *m_headingRow);
        m_headingRow.reset();
    }
}

void winImport::listboxGroup_Change()
{
    // The rows stored after a change of the group join the new one.
    ThreadCSVImport2DB1->setGroupId(listboxGroup->selectedGroupId());
    updateForward();
}

void winImport::bevelAddGroup_Action()
{
    // The result is not needed: a new selection arrives through Change, and a failed write through
    // the writeFailed signal connected in buildGroupPage.
    static_cast<void>(listboxGroup->addGroup());
}

void winImport::btnForward_Action()
{
    switch (PagePanel1->currentIndex()) {
    case FilePage:
        // updateForward disables the button without a file; the test here keeps the column task
        // from starting on an empty path in any case.
        if (CSVPath.isEmpty())
            return;
        // The page can be left a second time after a failed read, and columns from an earlier file
        // must not stand before the new ones.
        m_columns->clear();
        ThreadReadColumns1->format = currentFormat();
        ThreadReadColumns1->Run();
        PagePanel1->setCurrentIndex(MappingPage);
        break;
    case MappingPage:
        // The format is put together anew from the same settings the columns were read with, so
        // the column numbers in the mapping fit the fields of each line. Format and mapping have
        // to be set before Run.
        ThreadCSVPreview1->format = currentFormat();
        ThreadCSVPreview1->mapping = m_mapping->mapping();
        ThreadCSVPreview1->Run();
        PagePanel1->setCurrentIndex(PreviewPage);
        break;
    case PreviewPage:
        btnForward->setText(QStringLiteral("Importieren"));
        btnForward->setEnabled(false);
        // Filled on the way to the page and not at start, so the groups and counts are those of
        // this moment.
        ReadListboxGroup();
        PagePanel1->setCurrentIndex(GroupPage);
        break;
    case GroupPage:
        // Nothing sets the flag back, so one window runs one import. A second start would store
        // the same rows again.
        if (m_importStarted)
            return;
        m_importStarted = true;
        // The import writes through a connection of its own: a group added here meanwhile would wait for its lock.
        listboxGroup->closeOpenEditor();
        bevelAddGroup->setEnabled(false);
        // Read after the editor has closed, and set before Run, so that the first row stored
        // already has its group.
        ThreadCSVImport2DB1->setGroupId(listboxGroup->selectedGroupId());
        ThreadCSVImport2DB1->Run();
        break;
    default:
        break;
    }
    // Judged last, by the page now showing. While ReadListboxGroup runs, the preview page is still
    // the current one, and a selection made there would enable the button by that page's rule;
    // this call applies the group page's rule.
    updateForward();
}

void winImport::PushButton4_Action()
{
    close();
}

void winImport::ThreadReadColumns1_Finished()
{
    // On success the columns are already in the model behind the mapping page, and nothing is left
    // to do.
    if (ThreadReadColumns1->readable())
        return;
    // Back to the choice of the file.
    m_columns->clear();
    // CSVPath is kept, so updateForward enables the button at once and the user can try again with
    // the same file or choose another.
    PagePanel1->setCurrentIndex(FilePage);
    updateForward();
    m_app.platform().dialogs.message(readFailure(ThreadReadColumns1->failure(), CSVPath, 1));
}

void winImport::ThreadCSVPreview1_Progress(int lines)
{
    // Preview and import share this label: it counts lines of the file here and rows in
    // ThreadCSVImport2DB1_Progress.
    lblDatensatz->setText(QString::number(lines));
}

void winImport::ThreadCSVPreview1_Finished()
{
    // The user may already be on the group page, where the button waits for the end of the
    // preview; without this call it would stay disabled until the group changes.
    updateForward();
    if (!ThreadCSVPreview1->readable())
        m_app.platform().dialogs.message(
            readFailure(ThreadCSVPreview1->failure(), CSVPath, ThreadCSVPreview1->linesRead() + 1));
}

void winImport::ThreadCSVImport2DB1_Progress(int rows)
{
    lblDatensatz->setText(QString::number(rows));
}

void winImport::ThreadCSVImport2DB1_Finished()
{
    const int stored = ThreadCSVImport2DB1->stored();
    const int failed = ThreadCSVImport2DB1->failed();
    // Any row that failed changes the message. With 8 stored and 2 failed it says 8 of 10 contacts
    // were imported and "2 Kontakte konnten" not be saved; with a single failure the noun and verb
    // are singular.
    if (failed == 0) {
        m_app.platform().dialogs.message(QStringLiteral("Daten wurden importiert"));
    } else {
        m_app.platform().dialogs.message(
            QStringLiteral("Der Import ist unvollständig: %1 von %2 Kontakten wurden importiert. %3 nicht "
                           "gespeichert werden.")
                .arg(stored)
                .arg(stored + failed)
                .arg(failed == 1 ? QStringLiteral("1 Kontakt konnte")
                                 : QStringLiteral("%1 Kontakte konnten").arg(failed)));
    }
    // Closes after a partial import too; the import cannot be started again from this window.
    close();
}

CsvFormat winImport::currentFormat() const
{
    CsvFormat format;
    format.path = CSVPath;
    format.encoding = CsvFormat::encodingFor(CSVEncodings);
    format.delimiter = QChar(CSVDelimiter);
    // Without the tick the qualifier is empty, whatever the disabled box still shows.
    format.qualifier = chkSeparator->isChecked() ? cmbSeparator->currentText() : QString();
    return format;
}

void winImport::updateForward()
{
    // The file page needs a path. The group page needs a selected group, a finished preview and no
    // import started yet. The pages between have no condition, so even an empty mapping lets the
    // user go on.
    switch (PagePanel1->currentIndex()) {
    case FilePage:
        btnForward->setEnabled(!CSVPath.isEmpty());
        break;
    case GroupPage:
        // The import stores the preview whole: it waits until the preview is complete.
        btnForward->setEnabled(!m_importStarted && listboxGroup->ListIndex() != -1 && !ThreadCSVPreview1->isRunning());
        break;
    default:
        btnForward->setEnabled(true);
        break;
    }
}
