#include "app/WindowDirectory.h"

#include "addressbook/winAddressbook.h"
#include "addressbook/winExport.h"
#include "addressbook/winImport.h"
#include "app/winMainPassword.h"
#include "core/App.h"
#include "mainwindow/winMain.h"
#include "messages/winSent.h"
#include "messages/winVorlage.h"
#include "platform/WindowActivation.h"
#include "settings/winAssisistent.h"
#include "settings/winPreferences.h"
#include "settings/winPreferencesPassword.h"
#include "support/UpdateCheck.h"
#include "support/winAbout.h"
#include "support/winReportBug.h"
#include "support/winUpdate.h"

#include <QApplication>

WindowDirectory::WindowDirectory(App& app) : m_app(app)
{
    m_app.setWindows(*this);
}

// A main window built ahead for a start that ended before it opened was never shown, and is gone with the start.
WindowDirectory::~WindowDirectory()
{
    winMain::discardPrepared();
}

void WindowDirectory::prepareMainWindow()
{
    winMain::prepare(m_app);
}

MainWindowLink& WindowDirectory::mainWindow()
{
    return winMain::instance(m_app);
}

MainWindowLink* WindowDirectory::existingMainWindow()
{
    return winMain::existing();
}

void WindowDirectory::show(Window window)
{
    switch (window) {
    case Window::Addressbook:
        winAddressbook::instance(m_app).Show();
        break;
    case Window::Templates:
        winVorlage::instance(m_app).Show();
        break;
    case Window::SentLog:
        winSent::instance(m_app).Show();
        break;
    case Window::Preferences:
        winPreferences::instance(m_app).Show();
        break;
    case Window::Assistant:
        winAssisistent::instance(m_app).Show();
        break;
    case Window::Update:
        winUpdate::instance(m_app).ShowModal();
        break;
    case Window::About:
        winAbout::instance(m_app).Show();
        break;
    case Window::ReportBug:
        winReportBug::instance(m_app).Show();
        break;
    case Window::Import:
        winImport::instance(m_app).Show();
        break;
    case Window::Export:
        winExport::instance(m_app).Show();
        break;
    }
}

void WindowDirectory::showAssistantModal()
{
    winAssisistent::instance(m_app).ShowModal();
}

void WindowDirectory::showStartPassword()
{
    winMainPassword::instance(m_app).show();
}

// The window fetches the information once more as it opens, so that it shows what is published then.
void WindowDirectory::checkForUpdates()
{
    if (UpdateCheck(m_app.serviceBaseUrl()).ChkUpdate())
        winUpdate::instance(m_app).ShowModal();
}

void WindowDirectory::guardAdmin(std::function<void()> action)
{
    winPreferencesPassword::guard(m_app, std::move(action));
}

void WindowDirectory::raiseFront()
{
    QWidget* main = winMain::existing();
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr)
        front = main;
    if (front == nullptr || !front->isVisible())
        return;
    // A minimized window comes back as it was (a maximized one maximized); a prompt is minimized with the main window
    // it belongs to, and comes back with it.
    for (QWidget* window : {main, front}) {
        if (window != nullptr && window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    front->raise();
    WindowActivation::activate(front->windowHandle());
}
