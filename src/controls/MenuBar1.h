#pragma once

#include <QMenuBar>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;

// The program's one menu bar: "&Ablage", "&Bearbeiten" and "Hilfe". Every entry is a QAction whose
// objectName is the entry's name, the key by which handlers are bound. The Edit entries act on the
// focused text control; the File and Help commands get their handlers from the main window.
class MenuBar1 : public QMenuBar
{
    Q_OBJECT

public:
    struct Entry
    {
        QString name;
        // "&" marks the access key; "-" makes a separator.
        QString caption;
        // As the menus define it: "Cmd+" and a key, a bare "?", or empty for none.
        QString shortcut;
    };

    struct Menu
    {
        Entry menu;
        std::vector<Entry> entries;
    };

    explicit MenuBar1(QWidget* parent = nullptr);
    ~MenuBar1() override;

    // The three menus with their entries, in the order shown.
    [[nodiscard]] static const std::vector<Menu>& menus();
    // The key sequence of a shortcut text: the Command key is Ctrl, and "?" alone is the help key F1.
    [[nodiscard]] static QKeySequence keySequence(const QString& shortcut);

    // The entry of that name anywhere in the bar (menus included), or nullptr.
    [[nodiscard]] QAction* entry(const QString& name) const;
    // Runs handler when the entry is chosen, for as long as context lives. False when there is no such
    // entry. The handler's result says whether it handled the command.
    bool addMenuHandler(const QString& name, QObject* context, std::function<bool()> handler);

    // The bar most recently made, or nullptr; the address book's search field switches the four edit
    // entries below through it.
    [[nodiscard]] static MenuBar1* existing();
    [[nodiscard]] static QAction* EditCut();
    [[nodiscard]] static QAction* EditCopy();
    [[nodiscard]] static QAction* EditPaste();
    [[nodiscard]] static QAction* EditClear();

private:
    void appendMenu(const Menu& menu);
    // Before the Edit menu opens.
    void EditMenu_EnableMenuItems();
    [[nodiscard]] static QAction* existingEntry(const QString& name);

    static QPointer<MenuBar1> s_instance;
};
