/*
 * Shows the stored contacts in an editable list beside the list of groups, and hands the phone
 * number of the picked contact to the main window. Choosing a group sets m_listedGroup; the full
 * listing and the search both read it and end in showContacts, which swaps the rows of the contact
 * model. An edit reaches the store when its cell loses focus, so the handlers that add, delete,
 * relist or close first close the open editor, while its row number still holds. m_shownSearch
 * remembers which search the rows come from and is dropped when they change in another way.
 */
#include "addressbook/winAddressbook.h"

#include "addressbook/ContactListModel.h"
#include "addressbook/GroupList.h"
#include "controls/DWSearchField.h"
#include "controls/DesignLayout.h"
#include "controls/ListBox.h"
#include "controls/ListEditPictures.h"
#include "core/App.h"
#include "core/AppWindows.h"
#include "core/ContactStore.h"
#include "core/MainWindowLink.h"
#include "core/Translations.h"
#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

using Lock = DesignLayout::Lock;
using Locks = DesignLayout::Locks;

constexpr QSize designSize(637, 340);

// The buttons under a list keep their distance to the window's bottom edge.
const Locks bottomLeft = Locks(Lock::Left) | Lock::Bottom;

} // namespace

// The controls and their connections have to exist before Event_Open: it is the group list's
// Change signal, raised by the first selection, that fills the contact list.
winAddressbook::winAddressbook(App& app)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      m_app(app), m_contacts(app.DBprefs()), m_search(app.DBprefs())
{
    // Closing deletes the window by a deferred delete, once control is back in the event loop. A
    // handler that calls close(), as btnAdd_Action does, can therefore still use members until it
    // returns.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winAddressbook"));
    setWindowTitle(QStringLiteral("Adressbuch"));
    resize(designSize);
    // Narrower than the design's 637: the contact list, locked to both sides, gives up the
    // difference. At a width of 480 it runs from 140 to the right edge, 340 wide instead of 497.
    setMinimumSize(480, 340);
    setMaximumSize(32000, 32000);
    buildControls();
    Event_Open();
}

winAddressbook::~winAddressbook() = default;

void winAddressbook::buildControls()
{
    m_layout = new DesignLayout(*this, designSize);
    const Locks all = Locks(Lock::Left) | Lock::Top | Lock::Right | Lock::Bottom;

    listboxAddress = m_layout->add<ListBox>(this, "listboxAddress", {140, 48, 497, 232}, all);
    m_contactRows = new ContactListModel(this);
    listboxAddress->setModel(m_contactRows);
    listboxAddress->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listboxAddress->setColumnsResizable(true);
    listboxAddress->setColumnShares({25, 25, 25, 25, 0});
    listboxAddress->setTabColumns(ContactListModel::Name, ContactListModel::Phone);
    listboxAddress->setShadedRows(true);

    btnAdd = m_layout->add<QPushButton>(this, "btnAdd", {537, 298, 80, 20}, Locks(Lock::Right) | Lock::Bottom);
    btnAdd->setText(Translations::btnOK());
    btnAdd->setDefault(true);

    // The four add and delete buttons start hidden; bevelEditAdressbook_Action shows them for as
    // long as the edit button is down.
    bevelAddContact = ListEditPictures::addButton(*m_layout, this, "bevelAddContact", {150, 290, 28, 28},
                                                  ListEditPictures::Action::Add, bottomLeft);
    bevelAddContact->hide();
    bevelDeleteContact = ListEditPictures::addButton(*m_layout, this, "bevelDeleteContact", {178, 290, 28, 28},
                                                     ListEditPictures::Action::Remove, bottomLeft);
    bevelDeleteContact->hide();
    bevelEditAdressbook = ListEditPictures::addButton(*m_layout, this, "bevelEditAdressbook", {214, 290, 28, 28},
                                                      ListEditPictures::Action::Edit, bottomLeft);
    bevelEditAdressbook->setCheckable(true);
    bevelEditAdressbook->setFocusPolicy(Qt::TabFocus);

    SearchAddressbook =
        m_layout->add<DWSearchField>(this, "SearchAddressbook", {397, 10, 220, 31}, Locks(Lock::Top) | Lock::Right);

    // Built by hand because its constructor needs the database and a style, so the object name and
    // the place in the layout are set separately here.
    listboxGroup = new GroupList(m_app.DBprefs(), GroupList::Style::Addressbook, this);
    listboxGroup->setObjectName(QStringLiteral("listboxGroup"));
    m_layout->place(listboxGroup, {0, 48, 140, 232}, Locks(Lock::Left) | Lock::Top | Lock::Bottom);

    bevelAddGroup = ListEditPictures::addButton(*m_layout, this, "bevelAddGroup", {10, 290, 28, 28},
                                                ListEditPictures::Action::Add, bottomLeft);
    bevelAddGroup->hide();
    bevelDeleteGroup = ListEditPictures::addButton(*m_layout, this, "bevelDeleteGroup", {38, 290, 28, 28},
                                                   ListEditPictures::Action::Remove, bottomLeft);
    bevelDeleteGroup->hide();
    m_layout->apply();

    DesignLayout::setTabChain({listboxAddress, btnAdd, bevelEditAdressbook, SearchAddressbook, listboxGroup});

    // A double click anywhere in the list picks, below the last row too.
    connect(listboxAddress, &ListBox::doubleClick, this, &winAddressbook::listboxAddress_DoubleClick);
    connect(listboxAddress, &ListBox::CellLostFocus, this, &winAddressbook::listboxAddress_CellLostFocus);
    connect(btnAdd, &QPushButton::clicked, this, &winAddressbook::btnAdd_Action);
    connect(bevelAddContact, &QToolButton::clicked, this, &winAddressbook::bevelAddContact_Action);
    connect(bevelDeleteContact, &QToolButton::clicked, this, &winAddressbook::bevelDeleteContact_Action);
    connect(bevelEditAdressbook, &QToolButton::toggled, this, &winAddressbook::bevelEditAdressbook_Action);
    connect(SearchAddressbook, &DWSearchField::Open, this, &winAddressbook::SearchAddressbook_Open);
    connect(SearchAddressbook, &DWSearchField::TextChanged, this, &winAddressbook::SearchAddressbook_TextChanged);
    // The search start and the menu are callbacks and not signals because the field takes a bool
    // back from them. The text handed over is dropped, since search() reads the field itself.
    SearchAddressbook->BeginSearch = [this](const QString&) { return SearchAddressbook_BeginSearch(); };
    connect(SearchAddressbook, &DWSearchField::SearchAborted, this, &winAddressbook::SearchAddressbook_SearchAborted);
    SearchAddressbook->SearchMenuOpened = [this] { return SearchAddressbook_SearchMenuOpened(); };
    connect(listboxGroup, &ListBox::Change, this, &winAddressbook::listboxGroup_Change);
    connect(bevelAddGroup, &QToolButton::clicked, this, &winAddressbook::bevelAddGroup_Action);
    connect(bevelDeleteGroup, &QToolButton::clicked, this, &winAddressbook::bevelDeleteGroup_Action);
    // Called without a row: a failed write of a group shows the error and leaves the contact list
    // alone.
    connect(listboxGroup, &GroupList::writeFailed, this, [this] { writeFailed(); });
}

void winAddressbook::Event_Open()
{
    // The window opens on all contacts: reading them counts the groups on the way, and the listing that
    // selecting the first group brings takes the rows read.
    std::optional<GroupCounts> counts;
    static_cast<void>(m_search.list(ContactStore::allContacts(), &counts));
    // True selects the first group. The calls after an add or a delete pass false, which leaves no
    // group selected.
    listboxGroup->ReadListboxGroup(true, counts);
}

void winAddressbook::keyPressEvent(QKeyEvent* event)
{
    // Only keys that the focused control has not used arrive here. In edit mode btnAdd is
    // disabled, so Return goes to the base class and does not pick a contact.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnAdd->isEnabled()) {
        btnAdd->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void winAddressbook::closeEvent(QCloseEvent* event)
{
    listboxAddress->closeOpenEditor();
    listboxGroup->closeOpenEditor();
    QWidget::closeEvent(event);
}

void winAddressbook::listboxAddress_DoubleClick()
{
    btnAdd_Action();
}

void winAddressbook::listboxAddress_CellLostFocus(int row, int column)
{
    Q_UNUSED(column);
    // The row may be gone by the time its editor closes; there is nothing to store then.
    if (row < 0 || row >= m_contactRows->rowCount())
        return;
    // Dropped before the write, so the same search runs again whether or not the save succeeds:
    // the edited row may no longer match the text.
    m_shownSearch.reset();
    if (!m_contacts.save(m_contactRows->contact(row)))
        writeFailed(row);
}

// Picks the topmost selected contact: its number becomes the main window's receiver.
void winAddressbook::btnAdd_Action()
{
    // The number is copied out before the window closes. With no row selected it stays nullopt and
    // the receiver is left as it is, while a contact with an empty number does set the receiver,
    // to empty.
    const int row = listboxAddress->ListIndex();
    const std::optional<QString> phone =
        row >= 0 ? std::optional<QString>(m_contactRows->contact(row).phone) : std::nullopt;
    // Closing first lets closeEvent store an open edit, so the main window's ReadAddressbook
    // afterwards finds it in the database.
    close();
    MainWindowLink& main = m_app.windows().mainWindow();
    main.ReadAddressbook();
    if (phone)
        main.setReceiver(*phone);
    main.bringToFront();
    main.focusMessage();
}

void winAddressbook::bevelAddContact_Action()
{
    listboxAddress->closeOpenEditor();
    // Added to the group listed, not to the group list's selection, which may be gone after an
    // earlier add or delete.
    const std::optional<qint64> id = m_contacts.add(m_listedGroup);
    if (!id) {
        writeFailed();
        return;
    }
    m_shownSearch.reset();
    // Without a selection listboxGroup_Change gets a negative row and returns early, so the
    // contact list is not read again and m_listedGroup stays.
    listboxGroup->ReadListboxGroup(false);
    // An empty contact that has only its new id: the id is what ties the later save of the typed
    // cells to the stored entry.
    Contact contact;
    contact.id = *id;
    const int row = m_contactRows->append(contact);
    listboxAddress->scrollTo(m_contactRows->index(row, ContactListModel::Name));
    listboxAddress->setFocus();
    listboxAddress->EditCell(row, ContactListModel::Name);
}

void winAddressbook::bevelDeleteContact_Action()
{
    listboxAddress->closeOpenEditor();
    // Read after the editor has closed, because a failed save on closing can take a row out of the
    // list through writeFailed.
    const int row = listboxAddress->ListIndex();
    if (row >= 0 && m_app.platform().dialogs.askYesNo(Translations::WantToDelete())) {
        // The row goes only once the store has deleted the contact, so a failure leaves list and
        // database in step.
        if (m_contacts.remove(m_contactRows->contact(row).id))
            m_contactRows->remove(row);
        else
            writeFailed();
        m_shownSearch.reset();
    }
    listboxGroup->ReadListboxGroup(false);
}

void winAddressbook::bevelEditAdressbook_Action(bool down)
{
    // Leaving edit mode closes the editors first, while the lists are still editable, so what was
    // typed is stored.
    if (!down) {
        listboxAddress->closeOpenEditor();
        listboxGroup->closeOpenEditor();
    }
    for (QToolButton* button : {bevelAddContact, bevelDeleteContact, bevelAddGroup, bevelDeleteGroup})
        button->setVisible(down);
    // Picking is off during editing; keyPressEvent asks for this same state before it lets Return
    // pick.
    btnAdd->setEnabled(!down);
    m_contactRows->setEditable(down);
    listboxGroup->setEditMode(down);
}

void winAddressbook::SearchAddressbook_Open()
{
    SearchAddressbook->setHasMenu(true);
    SearchAddressbook->setHasCancelButton(true);
    SearchAddressbook->setPlaceHolder(QStringLiteral("Suche"));
    SearchAddressbook->setLiveSearch(true);
}

void winAddressbook::SearchAddressbook_TextChanged()
{
    search();
}

bool winAddressbook::SearchAddressbook_BeginSearch()
{
    search();
    return false;
}

void winAddressbook::SearchAddressbook_SearchAborted()
{
    // showContacts also forgets the last search, so typing the same text again after an abort does
    // search.
    listGroup();
}

bool winAddressbook::SearchAddressbook_SearchMenuOpened()
{
    SearchAddressbook->AddRow(QStringLiteral("Name"));
    SearchAddressbook->AddRow(QStringLiteral("Vorname"));
    SearchAddressbook->AddRow(QStringLiteral("Firma"));
    SearchAddressbook->AddSeparator();
    SearchAddressbook->AddRow(QStringLiteral("Alles"));
    return true;
}

void winAddressbook::listboxGroup_Change()
{
    const int row = listboxGroup->ListIndex();
    // Row 0 stands for all contacts and cannot be deleted. With no selection, row -1, the button
    // stays enabled and bevelDeleteGroup_Action returns without doing anything.
    bevelDeleteGroup->setEnabled(row != 0);
    if (row < 0)
        return;
    // Set before listGroup, which reads it.
    m_listedGroup = listboxGroup->selectedGroupId();
    listGroup();
}

void winAddressbook::bevelAddGroup_Action()
{
    static_cast<void>(listboxGroup->addGroup());
}

void winAddressbook::bevelDeleteGroup_Action()
{
    // An edit still open is stored before the question appears, and the selection is looked at
    // after that.
    listboxGroup->closeOpenEditor();
    if (listboxGroup->ListIndex() < 0)
        return;
    if (!m_app.platform().dialogs.askYesNo(Translations::WantToDelete()))
        return;
    // The group deleted is the one chosen last, whose contacts the list still shows: from now on an add or a
    // search goes to all contacts.
    if (listboxGroup->deleteSelectedGroup())
        m_listedGroup = ContactStore::allContacts();
}

void winAddressbook::writeFailed(std::optional<int> row)
{
    m_app.DisplayDatabaseError(false);
    if (!row)
        return;
    // The row shows what is stored again; where that cannot be read either, it stays as it is.
    const std::optional<ContactRows> stored = m_contacts.find(m_contactRows->contacts().id(*row));
    // The find has three outcomes: unreadable leaves the row, no match means the contact is no
    // longer stored and the row goes, and a match overwrites the row with the stored values.
    if (!stored)
        return;
    if (stored->empty())
        m_contactRows->remove(*row);
    else
        m_contactRows->replace(*row, stored->contact(0));
}

void winAddressbook::listGroup()
{
    showContacts(m_search.list(m_listedGroup));
}

void winAddressbook::search()
{
    // The stamp is taken before the search runs. If the file changes meanwhile, even through the
    // editor that showContacts closes, the next key differs and the search runs again.
    ShownSearch key{SearchAddressbook->Text(), m_listedGroup, m_app.DBprefs().changeStamp()};
    // Typing "M" calls search() from TextChanged and again from BeginSearch: the second key equals
    // the first and returns here. Without a stamp no change could be noticed, so the search then
    // runs every time.
    if (key.stamp && m_shownSearch == key)
        return;
    showContacts(m_search.search(key.groupId, key.text));
    // Has to follow showContacts, which resets m_shownSearch.
    m_shownSearch = std::move(key);
}

void winAddressbook::showContacts(ContactRows contacts)
{
    // Closed before the rows are swapped: afterwards the editor's row number would point at a
    // different contact, and that one would be saved.
    listboxAddress->closeOpenEditor();
    m_contactRows->setContacts(std::move(contacts));
    m_shownSearch.reset();
}
