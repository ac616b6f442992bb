#pragma once

#include "addressbook/ContactSearch.h"
#include "controls/OneWindow.h"
#include "core/ContactStore.h"

#include <QString>
#include <QWidget>

#include <optional>

class App;
class ContactListModel;
class DesignLayout;
class DWSearchField;
class GroupList;
class ListBox;
class QPushButton;
class QToolButton;

// The address book: the contacts of the chosen group, a live search over them, their editing in place, and
// the pick that hands a contact's number to the main window's receiver. One instance, made on first use.
class winAddressbook : public QWidget, public OneWindow<winAddressbook>
{
    Q_OBJECT
    friend class OneWindow<winAddressbook>;

public:
    ~winAddressbook() override;

protected:
    // Return picks, as the default button would in a dialog; controls that use Return keep it.
    void keyPressEvent(QKeyEvent* event) override;
    // A cell editor still open is stored before the window goes.
    void closeEvent(QCloseEvent* event) override;

private:
    explicit winAddressbook(App& app);
    void buildControls();
    void Event_Open();

    void listboxAddress_DoubleClick();
    void listboxAddress_CellLostFocus(int row, int column);
    void btnAdd_Action();
    void bevelAddContact_Action();
    void bevelDeleteContact_Action();
    void bevelEditAdressbook_Action(bool down);
    void SearchAddressbook_Open();
    void SearchAddressbook_TextChanged();
    [[nodiscard]] bool SearchAddressbook_BeginSearch();
    void SearchAddressbook_SearchAborted();
    [[nodiscard]] bool SearchAddressbook_SearchMenuOpened();
    void listboxGroup_Change();
    void bevelAddGroup_Action();
    void bevelDeleteGroup_Action();

    // Shows why a write failed, while the database's error is still the write's. A failed add or delete has left the
    // list as it was; the row given, whose edit failed, shows what is stored again.
    void writeFailed(std::optional<int> row = std::nullopt);
    // Lists the listed group's contacts in full.
    void listGroup();
    // Lists the listed group's contacts that match the search field's whole text.
    void search();
    void showContacts(ContactRows contacts);

    App& m_app;
    ContactStore m_contacts;
    ContactSearch m_search;
    DesignLayout* m_layout = nullptr;
    ContactListModel* m_contactRows = nullptr;
    // The group whose contacts the list shows: the group row chosen last. The group list loses its selection
    // whenever a contact is added or deleted, and what is added or searched then belongs where the user sees it.
    QString m_listedGroup = ContactStore::allContacts();
    // The search text and group that the contact list shows the result of, and the file's state when it was
    // made. A typed character searches twice in a row, and the second search would find the same rows; a
    // search after anything in the file changed (an import, another window) runs again.
    struct ShownSearch
    {
        QString text;
        QString groupId;
        std::optional<Database::ChangeStamp> stamp;
        bool operator==(const ShownSearch&) const = default;
    };
    std::optional<ShownSearch> m_shownSearch;

    ListBox* listboxAddress = nullptr;
    QPushButton* btnAdd = nullptr;
    QToolButton* bevelAddContact = nullptr;
    QToolButton* bevelDeleteContact = nullptr;
    QToolButton* bevelEditAdressbook = nullptr;
    DWSearchField* SearchAddressbook = nullptr;
    GroupList* listboxGroup = nullptr;
    QToolButton* bevelAddGroup = nullptr;
    QToolButton* bevelDeleteGroup = nullptr;
};
