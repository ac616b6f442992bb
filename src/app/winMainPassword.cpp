/*
 * Takes the user password from the settings for the prompt's base class and decides what follows:
 * a fresh database read and the rest of the start, or the program's end.
 */
#include "app/winMainPassword.h"

#include "core/App.h"
#include "core/Database.h"
#include "core/SettingsRow.h"
#include "core/Translations.h"

winMainPassword::winMainPassword(App& app)
    : PasswordPrompt(app, {QStringLiteral("winMainPassword"), Translations::winMainPasswordTitle(),
                           QStringLiteral("lblPasswordText"), Translations::winMainPasswordlblPasswordText(),
                           QStringLiteral("lblPassword"), Translations::winMainPasswordlblPassword()})
{
}

winMainPassword::~winMainPassword() = default;

QString winMainPassword::storedPassword() const
{
    return m_app.settings().userPassword();
}

void winMainPassword::rightPasswordEntered()
{
    // The database must still be readable before anything of the start-up runs; otherwise the prompt
    // stays open for another try.
    if (!SettingsRow(m_app.DBprefs()).read()) {
        m_app.DisplayDatabaseError(false);
        return;
    }
    // Set only once the read has succeeded, and ahead of continueStartup(), which thus runs with
    // the prompt already answered.
    setAnswered();
    // Should the prompt be destroyed during continueStartup(), this pointer turns null and
    // closeAnswered() is skipped.
    QPointer<winMainPassword> self(this);
    m_app.continueStartup();
    if (self)
        closeAnswered();
}

void winMainPassword::promptCancelled()
{
    m_app.quit(0);
}
