/*
 * Builds the toolbar from the table in items(): the constructor turns each entry into an action or
 * a separator, in table order, and stores it in the matching member. Two more tables are searched
 * by text: icon() finds the drawing function for a picture name, and command() translates an item
 * name into what a click means. The tables are tied together by these strings alone, so a name
 * changed in one has to change in the others.
 */
#include "mainwindow/ToolbarMain.h"

#include "controls/ControlText.h"
#include "core/Pictures.h"
#include "core/Translations.h"
#include "mainwindow/ToolbarPictures.h"

#include <QAction>
#include <QEvent>

using ControlText::literalCaption;

namespace {

QString untitled()
{
    return QStringLiteral("Ohne Titel");
}

} // namespace

const std::vector<ToolbarMain::Item>& ToolbarMain::items()
{
    // Captions are stored as functions, not texts, because this table is built once; calling them
    // later gives the caption valid at that moment.
    static const std::vector<Item> items = {
        {QStringLiteral("toolAddressbook"), false, &Translations::ToolbarMainAddressbook,
         QStringLiteral("addressbook_icon.png")},
        {QStringLiteral("toolVorlage"), false, &Translations::ToolbarMainTemplates, QStringLiteral("vorlage_icon.png")},
        {QStringLiteral("toolSent"), false, &Translations::ToolbarMainSent, QStringLiteral("sent_icon.png")},
        {QStringLiteral("ToolItem1"), true, &untitled, {}},
        {QStringLiteral("toolPreferences"), false, &Translations::ToolbarMainSettings,
         QStringLiteral("settings_icon.png")},
        {QStringLiteral("ToolItem3"), true, &untitled, {}},
        {QStringLiteral("toolQuit"), false, &Translations::ToolbarMainExit, QStringLiteral("exit_icon.png")},
    };
    return items;
}

// Names without an entry, such as the separators' "ToolItem1", give Command::None.
ToolbarMain::Command ToolbarMain::command(const QString& itemName)
{
    static const std::pair<const char*, Command> commands[] = {
        {"toolAddressbook", Command::Addressbook}, {"toolVorlage", Command::Vorlage}, {"toolSent", Command::Sent},
        {"toolPreferences", Command::Preferences}, {"toolQuit", Command::Quit},
    };
    for (const auto& [name, command] : commands) {
        if (itemName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return command;
    }
    return Command::None;
}

// Unlike command(), this compares the name with its letter case. An unknown name gives a null
// icon, which shows no picture.
QIcon ToolbarMain::icon(const QString& pictureName)
{
    static const std::pair<const char*, Pictures::DrawFunction> pictures[] = {
        {"addressbook_icon.png", &ToolbarPictures::addressbook},
        {"vorlage_icon.png", &ToolbarPictures::vorlage},
        {"sent_icon.png", &ToolbarPictures::sent},
        {"settings_icon.png", &ToolbarPictures::settings},
        {"exit_icon.png", &ToolbarPictures::exit},
    };
    for (const auto& [name, draw] : pictures) {
        if (pictureName == QLatin1String(name))
            return QIcon(QPixmap::fromImage(Pictures::get(pictureName, draw)));
    }
    return {};
}

ToolbarMain::ToolbarMain(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("ToolbarMain"));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    // Must list the members in the order and number of items(), since the loop pairs them by
    // index: definitions[3] is the first separator and goes to ToolItem1. An item added there
    // without a member here would make the loop read past the end of this array.
    QAction** const members[] = {&toolAddressbook, &toolVorlage, &toolSent, &ToolItem1,
                                 &toolPreferences, &ToolItem3,   &toolQuit};
    const std::vector<Item>& definitions = items();
    for (size_t i = 0; i < definitions.size(); ++i) {
        const Item& item = definitions[i];
        QAction* action = item.separator ? addSeparator() : addAction(icon(item.icon), QString());
        action->setObjectName(item.name);
        action->setEnabled(true);
        action->setText(literalCaption(item.caption()));
        *members[i] = action;
        // Qt would show the caption as a tooltip where an item has none; these items have no help tag.
        if (QWidget* button = widgetForAction(action))
            button->installEventFilter(this);
    }
}

// Returning true ends the handling of the tooltip event, so the button never gets to show one;
// other events go on as usual.
bool ToolbarMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}

ToolbarMain::~ToolbarMain() = default;
