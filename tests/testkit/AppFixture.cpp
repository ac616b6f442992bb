/*
 * Carries out the steps a fixture needs around the application object: closing windows, changing
 * stored settings and reaching the main window. Settings go in either through a separate
 * connection or through the application's own.
 */
#include "testkit/AppFixture.h"

#include "core/Database.h"
#include "core/MainWindowLink.h"
#include "settings/winAssisistent.h"
#include "testkit/SettingsTexts.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QTimer>

AppFixture::AppFixture() : AppFixture(QUrl(QStringLiteral("http://127.0.0.1:9"))) {}

AppFixture::AppFixture(const QUrl& serviceBaseUrl) : m_app(m_test.platform, serviceBaseUrl) {}

AppFixture::~AppFixture()
{
    closeAllWindows();
}

void AppFixture::TearDown()
{
    closeAllWindows();
}

void AppFixture::closeAssistantWhenShown()
{
    // A zero timer fires once an event loop runs, so this is called before the assistant's modal
    // loop opens.
    QTimer::singleShot(0, [] {
        if (winAssisistent* assistant = winAssisistent::existing())
            assistant->close();
    });
}

void AppFixture::setStoredSetting(const QString& column, const QString& value)
{
    Database db(m_app.databaseFile(), Passphrase(BuildSettings::DatabaseKey));
    ASSERT_TRUE(db.connect());
    // A column name cannot be bound, so it goes into the SQL text; the value is bound.
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE settings SET %1 = ?").arg(column), {value}));
}

void AppFixture::storeSettings(const SettingsRow::Values& texts)
{
    if (!m_app.DBprefs().isOpen()) {
        ASSERT_TRUE(m_app.CreateDBprefs());
    }
    ASSERT_TRUE(SettingsTexts::store(m_app.DBprefs(), m_app.settings(), texts))
        << m_app.DBprefs().lastErrorMessage().toStdString();
}

QWidget& AppFixture::mainWindow()
{
    // Throws std::bad_cast if the window is not a QWidget.
    return dynamic_cast<QWidget&>(m_windows.mainWindow());
}
