#pragma once

#include <QString>
#include <QToolBar>

#include <vector>

class QAction;

// The main window's toolbar: address book, templates and sent log, a separator, preferences, a
// separator, quit. Each item is a QAction whose objectName is the item's name; the window tells the
// clicked item by that name alone (QToolBar::actionTriggered), never by its caption or position.
class ToolbarMain : public QToolBar
{
    Q_OBJECT

public:
    enum class Command
    {
        None,
        Addressbook,
        Vorlage,
        Sent,
        Preferences,
        Quit
    };

    struct Item
    {
        QString name;
        bool separator = false;
        // The caption as it reads now: a localizable text for the buttons, fixed for the separators.
        QString (*caption)() = nullptr;
        // Picture name of the icon; empty for the separators.
        QString icon;
    };

    explicit ToolbarMain(QWidget* parent = nullptr);
    ~ToolbarMain() override;

    // The seven items in display order.
    [[nodiscard]] static const std::vector<Item>& items();
    // What a click on the item of that name does; the letter case of the name does not matter.
    [[nodiscard]] static Command command(const QString& itemName);
    // The icon of a picture name, drawn by the program on first use.
    [[nodiscard]] static QIcon icon(const QString& pictureName);

    QAction* toolAddressbook = nullptr;
    QAction* toolVorlage = nullptr;
    QAction* toolSent = nullptr;
    QAction* ToolItem1 = nullptr;
    QAction* toolPreferences = nullptr;
    QAction* ToolItem3 = nullptr;
    QAction* toolQuit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
