/*
 * Lets the user choose a group and a delimiter and writes the group's contacts to a text file. The
 * group list is filled once the controls are connected, and its Change signal decides whether the
 * export button can be used. The export asks for the file name, hands file, group id and delimiter
 * to ContactExport, and closes the window only after a successful write.
 */
#include "addressbook/winExport.h"

#include "addressbook/ContactExport.h"
#include "addressbook/GroupList.h"
#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "core/App.h"
#include "core/FileTypes.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr QSize designSize(600, 400);

} // namespace

winExport::winExport(App& app)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winExport"));
    // While it is open the other windows take no input; it is still shown without waiting for it.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Exportieren"));
    setFixedSize(designSize);
    // Comes before listboxGroup_Open, so a selection made while the list is filled already reaches
    // listboxGroup_Change.
    buildControls();
    listboxGroup_Open();
}

winExport::~winExport() = default;

void winExport::buildControls()
{
    m_layout = new DesignLayout(*this, designSize);

    Label1 = m_layout->add<QLabel>(this, "Label1", {20, 12, 560, 36});
    Label1->setText(QStringLiteral("Adressbuch exportieren"));
    ControlText::setFittingPointSize(*Label1, 25, {560, 36});

    Label2 = m_layout->add<QLabel>(this, "Label2", {20, 54, 560, 20});
    Label2->setText(QStringLiteral("Beschreibung Export"));

    listboxGroup = new GroupList(m_app.DBprefs(), GroupList::Style::Chooser, this);
    listboxGroup->setObjectName(QStringLiteral("listboxGroup"));
    m_layout->place(listboxGroup, {20, 82, 560, 220});

    Label3 = m_layout->add<QLabel>(this, "Label3", {20, 316, 170, 22});
    Label3->setText(QStringLiteral("Trennzeichen auswählen"));
    cmbExportDelimiter = m_layout->add<QComboBox>(this, "cmbExportDelimiter", {195, 315, 150, 24});
    // Any other delimiter can be typed. NoInsert keeps typed text out of the list, and without the
    // completer a typed "t" is not completed to "Tabulator".
    cmbExportDelimiter->setEditable(true);
    cmbExportDelimiter->setInsertPolicy(QComboBox::NoInsert);
    cmbExportDelimiter->setCompleter(nullptr);
    cmbExportDelimiter->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("Tabulator")});
    cmbExportDelimiter->setCurrentIndex(0);

    btnClose = m_layout->add<QPushButton>(this, "btnClose", {20, 358, 110, 26});
    btnClose->setText(QStringLiteral("Schließen"));
    btnExport = m_layout->add<QPushButton>(this, "btnExport", {470, 358, 110, 26});
    btnExport->setText(QStringLiteral("Exportieren"));
    // Off until listboxGroup_Change sees a selected row.
    btnExport->setEnabled(false);
    m_layout->apply();

    DesignLayout::setTabChain({listboxGroup, cmbExportDelimiter, btnClose, btnExport});

    connect(listboxGroup, &ListBox::Change, this, &winExport::listboxGroup_Change);
    connect(btnExport, &QPushButton::clicked, this, &winExport::btnExport_Action);
    connect(btnClose, &QPushButton::clicked, this, &winExport::btnClose_Action);
}

// The list is built once, when the window opens: names and counts stay as they were then.
void winExport::listboxGroup_Open()
{
    listboxGroup->ReadListboxGroup(true);
}

void winExport::listboxGroup_Change()
{
    // ListIndex is -1 while nothing is selected; the export needs a group id from the selection.
    btnExport->setEnabled(listboxGroup->ListIndex() != -1);
}

void winExport::btnExport_Action()
{
    // Taken from the text and not from the index, so typed delimiters count as well as the listed
    // ones.
    Delimiter = ContactExport::delimiterFor(cmbExportDelimiter->currentText());
    Platform& platform = m_app.platform();
    FileDialogRequest request;
    request.title = QStringLiteral("Exportieren");
    request.suggestedName = QStringLiteral("export.csv");
    request.filter = FileTypes::TextPlain().filter();
    const QString file = platform.fileDialogs.saveFile(request);
    // An empty name means the file dialog was cancelled: the window stays open with its choices.
    if (file.isEmpty())
        return;
    const ContactExport::Result result =
        ContactExport(m_app.DBprefs()).write(file, listboxGroup->selectedGroupId(), Delimiter);
    // After a failed write the window stays open too, so another file or delimiter can be tried.
    if (result != ContactExport::Result::Written) {
        platform.dialogs.message(QStringLiteral("Datei konnte nicht erstellt werden."));
        return;
    }
    close();
}

void winExport::btnClose_Action()
{
    close();
}
