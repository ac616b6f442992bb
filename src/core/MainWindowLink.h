#pragma once

#include <QString>

// What the other windows and the start-up may ask of the main window. They reach it through
// AppWindows::mainWindow() and never see the window's class. A setting is not told this way: the main
// window follows the settings' changed() itself.
class MainWindowLink
{
public:
    virtual ~MainWindowLink() = default;

    // Asks the gateway for every route's price; the answers rebuild both route menus.
    virtual void ReadPrice() = 0;
    // Asks the gateway for the credit; the answer fills both credit labels.
    virtual void ReadGuthaben() = 0;
    // Replaces the receiver box's rows by one per contact; the typed text stays.
    virtual void ReadAddressbook() = 0;
    // Puts a receiver into the standard composer's receiver box.
    virtual void setReceiver(const QString& receiver) = 0;
    // Replaces the standard composer's whole message, also while the area is read-only for the user.
    virtual void setMessageText(const QString& text) = 0;
    // Gives the standard composer's message area the keyboard focus.
    virtual void focusMessage() = 0;
    // Makes both message areas read-only for the user, or editable again; code may still set their text.
    // The preferences preview their free-text switch with it while they are open; once stored, the setting
    // itself is what the window follows.
    virtual void setMessageAreasReadOnly(bool readOnly) = 0;
    // Raises the window and gives it the focus, unless a modal window stands in front.
    virtual void bringToFront() = 0;
};
