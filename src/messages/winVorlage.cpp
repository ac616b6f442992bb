/*
 * Lets the user pick a message template for the main window and, in an edit mode, change the list.
 * The edit toggle leads into that mode directly or by way of the password prompt, depending on a
 * setting. While it lasts, adding, deleting and typing change only the model; releasing the toggle
 * writes the whole list to the database in leaveEditMode(). m_editing, the toggle, the add and
 * delete buttons, the OK button and the model's editable flag change together and have to agree.
 */
#include "messages/winVorlage.h"

#include "controls/DesignLayout.h"
#include "controls/ListBox.h"
#include "controls/ListEditPictures.h"
#include "core/App.h"
#include "core/AppWindows.h"
#include "core/MainWindowLink.h"
#include "core/MessageTemplates.h"
#include "core/Settings.h"
#include "core/Translations.h"
#include "messages/TemplateListModel.h"
#include "messages/winTemplatePassword.h"
#include "platform/Dialogs.h"

#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>

namespace {

using Lock = DesignLayout::Lock;
using Locks = DesignLayout::Locks;

const QSize designSize(480, 340);

// The buttons under a list keep their distance to the window's bottom edge.
const Locks bottomLeft = Locks(Lock::Left) | Lock::Bottom;

} // namespace

winVorlage::winVorlage(App& app) : QDialog(nullptr), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setObjectName(QStringLiteral("winVorlage"));
    setWindowTitle(QStringLiteral("Vorlagen"));
    setSizeGripEnabled(false);
    resize(designSize);
    setMinimumSize(designSize);
    buildControls();
    Event_Open();
}

winVorlage::~winVorlage() = default;

void winVorlage::buildControls()
{
    m_layout = new DesignLayout(*this, designSize);
    const Locks everyEdge = Locks(Lock::Left) | Lock::Top | Lock::Right | Lock::Bottom;
    const Locks bottomRight = Locks(Lock::Right) | Lock::Bottom;

    m_templates = new TemplateListModel(this);
    m_templates->setHeading(Translations::winTemplateListbox());
    listboxVorlage = m_layout->add<ListBox>(this, "listboxVorlage", {20, 20, 440, 260}, everyEdge);
    listboxVorlage->setModel(m_templates);
    listboxVorlage->setShadedRows(true);
    listboxVorlage->horizontalHeader()->setSortIndicatorShown(false);
    listboxVorlage->horizontalHeader()->setStretchLastSection(true);
    // In edit mode a click into a template edits its text, whether or not the row was selected.
    listboxVorlage->setEditOnFirstClick(true);

    bevelAdd = ListEditPictures::addButton(*m_layout, this, "bevelAdd", {20, 292, 28, 28},
                                           ListEditPictures::Action::Add, bottomLeft);
    // Hidden until enterEditMode(), in line with m_editing starting out as false.
    bevelAdd->hide();
    bevelDelete = ListEditPictures::addButton(*m_layout, this, "bevelDelete", {47, 292, 28, 28},
                                              ListEditPictures::Action::Remove, bottomLeft);
    bevelDelete->hide();

    btnCancel = m_layout->add<QPushButton>(this, "btnCancel", {380, 300, 80, 20}, bottomRight);
    btnCancel->setText(Translations::btnCancel());
    btnCancel->setAutoDefault(false);
    btnOK = m_layout->add<QPushButton>(this, "btnOK", {288, 300, 80, 20}, bottomRight);
    btnOK->setText(Translations::btnOK());
    btnOK->setAutoDefault(false);
    btnOK->setDefault(true);

    bevelEditAdressbook = ListEditPictures::addButton(*m_layout, this, "bevelEditAdressbook", {87, 292, 28, 28},
                                                      ListEditPictures::Action::Edit, bottomLeft);
    // Checkable, so that clicked() carries the new state: pressed asks for edit mode, released
    // leaves it.
    bevelEditAdressbook->setCheckable(true);

    DesignLayout::setTabChain({listboxVorlage, btnCancel, btnOK});
    m_layout->apply();
    listboxVorlage->setFocus();

    connect(listboxVorlage, &ListBox::doubleClick, this, &winVorlage::listboxVorlage_DoubleClick);
    connect(bevelAdd, &QToolButton::clicked, this, &winVorlage::bevelAdd_Action);
    connect(bevelDelete, &QToolButton::clicked, this, &winVorlage::bevelDelete_Action);
    // clicked, not toggled: releasing the toggle from code (after a cancelled prompt) stores nothing.
    connect(bevelEditAdressbook, &QToolButton::clicked, this, &winVorlage::bevelEditAdressbook_Action);
    connect(btnOK, &QPushButton::clicked, this, &winVorlage::btnOK_Action);
    connect(btnCancel, &QPushButton::clicked, this, &winVorlage::btnCancel_Action);
}

void winVorlage::Event_Open()
{
    // Templates that cannot be loaded show as an empty list.
    m_templates->setTexts(MessageTemplates(m_app.DBprefs()).load().value_or(QStringList()));
}

void winVorlage::listboxVorlage_DoubleClick()
{
    chooseSelected();
}

void winVorlage::bevelAdd_Action()
{
    if (!m_editing)
        return;
    // Closes an editor still open in another row before the list grows and the selection moves.
    listboxVorlage->closeOpenEditor();
    const int row = m_templates->append(QString());
    // append() has already announced the row, so the view can select it and open its editor.
    listboxVorlage->setListIndex(row);
    listboxVorlage->EditCell(row, 0);
}

void winVorlage::bevelDelete_Action()
{
    if (!m_editing)
        return;
    listboxVorlage->closeOpenEditor();
    // Without a selection there is nothing to delete, and the question is not asked.
    const int row = listboxVorlage->ListIndex();
    if (row < 0)
        return;
    if (!m_app.platform().dialogs.askYesNo(Translations::WantToDelete()))
        return;
    m_templates->remove(row);
}

void winVorlage::bevelEditAdressbook_Action(bool pressed)
{
    if (pressed) {
        // The toggle is already down at this point. With the setting on, edit mode waits for the
        // right password, and a cancelled prompt lets the toggle up again.
        if (m_app.settings().draftsAdmin())
            askForPassword();
        else
            enterEditMode();
        return;
    }
    leaveEditMode();
}

void winVorlage::btnOK_Action()
{
    chooseSelected();
}

void winVorlage::btnCancel_Action()
{
    // Stores nothing; the list is written in leaveEditMode().
    close();
}

void winVorlage::askForPassword()
{
    // The prompt is a single shared instance, so asking again can meet one that is already
    // connected. UniqueConnection keeps enterEditMode() from being connected twice; it does not
    // work for a lambda, so the second connection ends after its first signal instead.
    winTemplatePassword& prompt = winTemplatePassword::instance(m_app);
    connect(&prompt, &winTemplatePassword::editAllowed, this, &winVorlage::enterEditMode, Qt::UniqueConnection);
    connect(
        &prompt, &winTemplatePassword::editRefused, this, [this] { bevelEditAdressbook->setChecked(false); },
        Qt::SingleShotConnection);
    prompt.Show();
}

void winVorlage::enterEditMode()
{
    m_editing = true;
    // The toggle may have been released while the prompt was open; this brings it back in line
    // with the mode.
    bevelEditAdressbook->setChecked(true);
    bevelAdd->show();
    bevelDelete->show();
    // OK takes a template over and closes the window, so it is off while the list is being edited.
    btnOK->setEnabled(false);
    // The triggers alone are not enough: the view opens an editor only for rows whose flags allow
    // it.
    m_templates->setEditable(true);
    listboxVorlage->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
}

void winVorlage::leaveEditMode()
{
    // Reached when the toggle is released while the password is still being asked for; there is
    // nothing to store then.
    if (!m_editing)
        return;
    // A text still being typed belongs to the list that is stored.
    listboxVorlage->closeOpenEditor();
    if (!MessageTemplates(m_app.DBprefs()).save(m_templates->texts())) {
        // The old templates are still stored; the edits stay in the list, in edit mode, for another try.
        m_app.DisplayDatabaseError(false);
        // The click has already released the toggle, so it is pressed again to match m_editing,
        // which is still true.
        bevelEditAdressbook->setChecked(true);
        return;
    }
    m_editing = false;
    bevelAdd->hide();
    bevelDelete->hide();
    btnOK->setEnabled(true);
    // Only after the open editor was closed above, since setData() refuses its text once editing
    // is off.
    m_templates->setEditable(false);
    listboxVorlage->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void winVorlage::chooseSelected()
{
    const int row = listboxVorlage->ListIndex();
    // Text, row and application are taken into locals before close(), because the window deletes
    // itself on closing and the last step should need none of its members.
    const QString text = row >= 0 ? m_templates->text(row) : QString();
    App& app = m_app;
    close();
    // Without a selection the window just closes and the main window keeps its text. A selected
    // empty template does replace it, which is why the row is tested and not the text.
    if (row >= 0)
        app.windows().mainWindow().setMessageText(text);
}
