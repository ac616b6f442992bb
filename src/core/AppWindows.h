#pragma once

#include <functional>

class MainWindowLink;

// The program's windows as the start-up and the windows themselves reach them. The application's
// start-up implements it: it is the one place that knows which window classes exist.
class AppWindows
{
public:
    // The windows that commands open; each exists at most once.
    enum class Window
    {
        Addressbook,
        Templates,
        SentLog,
        Preferences,
        Assistant,
        Update,
        About,
        ReportBug,
        Import,
        Export,
    };

    virtual ~AppWindows() = default;

    // The main window, made and shown on first use; it stays for the rest of the run.
    [[nodiscard]] virtual MainWindowLink& mainWindow() = 0;
    // The main window when it has been made, else nullptr; never makes it.
    [[nodiscard]] virtual MainWindowLink* existingMainWindow() = 0;

    // Shows a window, made on first use, or brings it to the front. The update window is modal: the
    // call returns once it has closed.
    virtual void show(Window window) = 0;
    // The setup assistant, modal: returns once it has closed.
    virtual void showAssistantModal() = 0;
    // The start password prompt; the right password continues the start-up, Cancel quits.
    virtual void showStartPassword() = 0;
    // The update check of the start-up: returns once it has ended, after the update window it may show.
    virtual void checkForUpdates() = 0;
    // Runs the action at once when no administrator password is set; otherwise asks for it first and
    // runs the action after the right one, once the prompt has closed.
    virtual void guardAdmin(std::function<void()> action) = 0;
    // Brings the front-most window forward at the user's request from outside: a modal one when one is open, else
    // the main window when it is shown; shown again where it was minimized, raised and activated.
    virtual void raiseFront() = 0;
};
