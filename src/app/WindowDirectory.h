#pragma once

#include "core/AppWindows.h"

class App;

// Makes and finds every window of the program: the one place that knows their classes. The other
// windows reach each other only through the AppWindows interface it implements.
class WindowDirectory : public AppWindows
{
public:
    // Becomes app's window directory; app must outlive it.
    explicit WindowDirectory(App& app);
    ~WindowDirectory() override;

    // Builds the main window ahead, hidden: mainWindow() opens it. For the start, while it waits for the database.
    void prepareMainWindow();
    [[nodiscard]] MainWindowLink& mainWindow() override;
    [[nodiscard]] MainWindowLink* existingMainWindow() override;
    void show(Window window) override;
    void showAssistantModal() override;
    void showStartPassword() override;
    void checkForUpdates() override;
    void guardAdmin(std::function<void()> action) override;
    void raiseFront() override;

private:
    App& m_app;
};
