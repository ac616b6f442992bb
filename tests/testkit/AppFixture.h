#pragma once

#include "app/WindowDirectory.h"
#include "core/App.h"
#include "core/SettingsRow.h"
#include "testkit/Required.h"
#include "testkit/TestPlatform.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

// The program's application object on fakes of every seam, with its real windows. The service address
// leads nowhere unless a fixture passes its fake gateway's. Every window is closed when the test ends.
class AppFixture : public ::testing::Test
{
protected:
    AppFixture();
    explicit AppFixture(const QUrl& serviceBaseUrl);
    ~AppFixture() override;

    void TearDown() override;

    // The child of root with that object name and type, or nullptr.
    template <typename T> [[nodiscard]] static T* control(const QWidget& root, const QString& name)
    {
        return root.findChild<T*>(name);
    }

    // A control of the open window of class Window by its given name; fails the test when no such window is
    // open or it has no such control.
    template <typename Window, typename T> [[nodiscard]] static T& openControl(const char* name)
    {
        Window* window = Window::existing();
        T* found = window == nullptr ? nullptr : control<T>(*window, QString::fromLatin1(name));
        return required(found,
                        std::string("an open ") + Window::staticMetaObject.className() + " with a control " + name);
    }

    // Closes the modal setup assistant as soon as its loop runs, as a user who dismisses it.
    static void closeAssistantWhenShown();
    // Sets one column of the stored settings row through a connection of its own, as the next start finds it.
    void setStoredSetting(const QString& column, const QString& value);
    // Stores the texts in their columns of the settings row through the application's settings, which read
    // them as a start does; the database is made first where there is none yet.
    void storeSettings(const SettingsRow::Values& texts);

    // The main window, made and shown on first use.
    [[nodiscard]] QWidget& mainWindow();
    // A control of the main window by its given name; fails the test when there is none.
    template <typename T> [[nodiscard]] T& mainControl(const QString& name)
    {
        return required(control<T>(mainWindow(), name), "the main window's control " + name.toStdString());
    }

    TestPlatform m_test;
    App m_app;
    WindowDirectory m_windows{m_app};
};
