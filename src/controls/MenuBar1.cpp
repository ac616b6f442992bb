/*
 * Builds the menu bar from one static table and lets other code find entries by object name. The
 * constructor turns the table into menus and actions, and entries with a known edit name are
 * connected to the focused widget at once. Other commands do nothing until addMenuHandler binds
 * them. The bar also records itself in a static pointer, through which the static accessors reach
 * the edit entries.
 */
#include "controls/MenuBar1.h"

#include "controls/DWSearchField.h"
#include "controls/EditCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <optional>

// A QPointer turns null by itself when its bar is destroyed, so the destructor has nothing to
// reset.
QPointer<MenuBar1> MenuBar1::s_instance;

namespace {

const QString separator = QStringLiteral("-");

// Matches the whole name, case included. An entry that is not in this list gets nullopt, and
// appendMenu then connects no edit command to it.
std::optional<EditCommand> editCommand(const QString& name)
{
    static const std::pair<const char*, EditCommand> commands[] = {
        {"EditUndo", EditCommand::Undo},   {"EditCut", EditCommand::Cut},     {"EditCopy", EditCommand::Copy},
        {"EditPaste", EditCommand::Paste}, {"EditClear", EditCommand::Clear}, {"EditSelectAll", EditCommand::SelectAll},
    };
    for (const auto& [entryName, command] : commands) {
        if (name == QLatin1String(entryName))
            return command;
    }
    return std::nullopt;
}

} // namespace

// Built on the first call and shared from then on. The names are lookup keys: editCommand(), the
// static accessors and the Edit menu check in appendMenu() repeat some of them as literals, so a
// rename here has to be made there too. Names must also stay unique across the whole table,
// separators included, because entry() stops at the first match.
const std::vector<MenuBar1::Menu>& MenuBar1::menus()
{
    static const std::vector<Menu> menus = {
        {{QStringLiteral("FileMenu"), QStringLiteral("&Ablage"), {}},
         {
             {QStringLiteral("AppkFileImportieren"), QStringLiteral("Importieren"), {}},
             {QStringLiteral("AppkFileExportieren"), QStringLiteral("Exportieren"), {}},
             {QStringLiteral("UntitledSeparator3"), separator, {}},
             {QStringLiteral("AppkFileBackup"), QStringLiteral("Backup sichern"), {}},
             {QStringLiteral("AppkFileBackupRestore"), QStringLiteral("Backup wiederherstellen"), {}},
             {QStringLiteral("UntitledSeparator1"), separator, {}},
             {QStringLiteral("AblageEinstellungen"), QStringLiteral("Einstellungen"), QStringLiteral("Cmd+,")},
             {QStringLiteral("UntitledSeparator2"), separator, {}},
             {QStringLiteral("FileQuit"), QStringLiteral("Beenden"), QStringLiteral("Cmd+Q")},
         }},
        {{QStringLiteral("EditMenu"), QStringLiteral("&Bearbeiten"), {}},
         {
             {QStringLiteral("EditUndo"), QStringLiteral("&Rückgängig"), QStringLiteral("Cmd+Z")},
             {QStringLiteral("UntitledMenu1"), separator, {}},
             {QStringLiteral("EditCut"), QStringLiteral("&Ausschneiden"), QStringLiteral("Cmd+X")},
             {QStringLiteral("EditCopy"), QStringLiteral("&Kopieren"), QStringLiteral("Cmd+C")},
             {QStringLiteral("EditPaste"), QStringLiteral("&Einfügen"), QStringLiteral("Cmd+V")},
             {QStringLiteral("EditClear"), QStringLiteral("&Löschen"), {}},
             {QStringLiteral("UntitledMenu0"), separator, {}},
             {QStringLiteral("EditSelectAll"), QStringLiteral("&Alles auswählen"), QStringLiteral("Cmd+A")},
         }},
        {{QStringLiteral("HilfeMenu"), QStringLiteral("Hilfe"), {}},
         {
             {QStringLiteral("HilfeHilfe"), QStringLiteral("Hilfe"), QStringLiteral("?")},
             {QStringLiteral("UntitledSeparator0"), separator, {}},
             {QStringLiteral("HilfeUpdate"), QStringLiteral("Update"), {}},
             {QStringLiteral("HilfeAsisstent"), QStringLiteral("Konfigurationssasistent"), {}},
             {QStringLiteral("HilfeKontostandaufladen"), QStringLiteral("Kontostand aufladen"), {}},
             {QStringLiteral("UntitledSeparator4"), separator, {}},
             {QStringLiteral("HilfeFeedbackabgeben"), QStringLiteral("Feedback abgeben"), {}},
             {QStringLiteral("UntitledSeparator"), separator, {}},
             {QStringLiteral("HilfeÜberKvelta"), QStringLiteral("Über Kvelta"), {}},
         }},
    };
    return menus;
}

// An empty text gives an empty sequence, which leaves the action without a shortcut.
QKeySequence MenuBar1::keySequence(const QString& shortcut)
{
    if (shortcut.isEmpty())
        return {};
    if (shortcut == QLatin1String("?"))
        return QKeySequence(Qt::Key_F1);
    QString portable = shortcut;
    // Replaces just the three letters and keeps the plus sign: "Cmd+Z" becomes "Ctrl+Z". In
    // portable text Qt reads Ctrl as the Command key on macOS, so one table serves all platforms.
    if (portable.startsWith(QLatin1String("Cmd+")))
        portable.replace(0, 3, QStringLiteral("Ctrl"));
    return QKeySequence::fromString(portable, QKeySequence::PortableText);
}

MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    for (const Menu& menu : menus())
        appendMenu(menu);
    // A later bar takes the place of an earlier one. When that later bar goes, existing() returns
    // nullptr even if the earlier one is still alive.
    s_instance = this;
}

MenuBar1::~MenuBar1() = default;

void MenuBar1::appendMenu(const Menu& definition)
{
    QMenu* menu = addMenu(definition.menu.caption);
    menu->setObjectName(definition.menu.name);
    // entry() compares the names of actions, not of menus, so the menu's own action needs the name
    // as well for the menu to be found.
    menu->menuAction()->setObjectName(definition.menu.name);
    for (const Entry& item : definition.entries) {
        QAction* action = nullptr;
        if (item.caption == separator) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(item.caption);
            action->setShortcut(keySequence(item.shortcut));
        }
        action->setObjectName(item.name);
        // Preferences, quit and about stay where the table puts them, on every platform.
        action->setMenuRole(QAction::NoRole);
        if (const std::optional<EditCommand> command = editCommand(item.name)) {
            // The commands act on the focused control of whichever window is in front.
            action->setShortcutContext(Qt::ApplicationShortcut);
            // The focused widget is looked up when the entry is chosen, not when the bar is built.
            // The command is copied into the lambda because the optional ends with this loop pass.
            connect(action, &QAction::triggered, this,
                    [command = *command] { EditCommands::run(command, QApplication::focusWidget()); });
        }
    }
    if (definition.menu.name == QLatin1String("EditMenu"))
        connect(menu, &QMenu::aboutToShow, this, &MenuBar1::EditMenu_EnableMenuItems);
}

// Every command stays available, except that a focused search field decides its own four.
void MenuBar1::EditMenu_EnableMenuItems()
{
    // The four pointers are used below without a null check, which relies on these names staying
    // in the table of menus().
    QAction* cut = entry(QStringLiteral("EditCut"));
    QAction* copy = entry(QStringLiteral("EditCopy"));
    QAction* paste = entry(QStringLiteral("EditPaste"));
    QAction* clear = entry(QStringLiteral("EditClear"));
    // Enabling comes first, because a search field that had the focus earlier may have left some
    // of the four disabled.
    for (QAction* item : {cut, copy, paste, clear})
        item->setEnabled(true);
    // The order here is copy, cut, clear, paste, unlike the order above. All four have the same
    // type, so the compiler would not notice a swap.
    if (auto* field = qobject_cast<DWSearchField*>(QApplication::focusWidget()))
        field->updateEditMenu(copy, cut, clear, paste);
}

// Checks a menu's own action before the entries inside it, and goes one level deep: entries of a
// submenu would not be found. The search runs afresh on every call.
QAction* MenuBar1::entry(const QString& name) const
{
    for (QAction* menuAction : actions()) {
        if (menuAction->objectName() == name)
            return menuAction;
        if (QMenu* menu = menuAction->menu()) {
            for (QAction* action : menu->actions()) {
                if (action->objectName() == name)
                    return action;
            }
        }
    }
    return nullptr;
}

bool MenuBar1::addMenuHandler(const QString& name, QObject* context, std::function<bool()> handler)
{
    QAction* action = entry(name);
    if (action == nullptr)
        return false;
    // The handler's result is dropped here. Connections add up: binding a name twice runs both
    // handlers, and a handler on an edit entry runs in addition to the built-in command. Qt
    // removes the connection when context is destroyed.
    connect(action, &QAction::triggered, context, [handler = std::move(handler)] { handler(); });
    return true;
}

MenuBar1* MenuBar1::existing()
{
    return s_instance.data();
}

// Returns nullptr both when no bar exists and when the bar has no such entry, so the four
// accessors below can be called before the bar is made.
QAction* MenuBar1::existingEntry(const QString& name)
{
    return s_instance.isNull() ? nullptr : s_instance->entry(name);
}

QAction* MenuBar1::EditCut()
{
    return existingEntry(QStringLiteral("EditCut"));
}

QAction* MenuBar1::EditCopy()
{
    return existingEntry(QStringLiteral("EditCopy"));
}

QAction* MenuBar1::EditPaste()
{
    return existingEntry(QStringLiteral("EditPaste"));
}

QAction* MenuBar1::EditClear()
{
    return existingEntry(QStringLiteral("EditClear"));
}
