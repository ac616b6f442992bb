/*
 * Holds an action back until the administrator password has been entered. guard() stores the
 * action in the prompt before showing it, and rightPasswordEntered() closes the prompt before
 * running the action.
 */
#include "settings/winPreferencesPassword.h"

#include "core/App.h"
#include "core/Translations.h"
#include "settings/winPreferences.h"

void winPreferencesPassword::guard(App& app, std::function<void()> action)
{
    if (app.settings().adminPassword().isEmpty()) {
        action();
        return;
    }
    winPreferencesPassword& prompt = instance(app);
    // Replaces whatever action the prompt held, so a second guard() call while it is still open
    // leaves just the later action to run.
    prompt.setOnRightPassword(std::move(action));
    prompt.Show();
}

winPreferencesPassword::winPreferencesPassword(App& app)
    : PasswordPrompt(app, {QStringLiteral("winPreferencesPassword"), Translations::winPreferencesPasswordTitle(),
                           QStringLiteral("lblPassword1"), Translations::winPreferencesPasswordlblPassword1(),
                           QStringLiteral("lblPassword2"), Translations::winPreferencesPasswordlblPassword2()}),
      m_onRightPassword([&app] { winPreferences::instance(app).Show(); })
{
}

winPreferencesPassword::~winPreferencesPassword() = default;

void winPreferencesPassword::setOnRightPassword(std::function<void()> action)
{
    m_onRightPassword = std::move(action);
}

QString winPreferencesPassword::storedPassword() const
{
    return m_app.settings().adminPassword();
}

void winPreferencesPassword::rightPasswordEntered()
{
    // The prompt goes away with its close; the action must outlive it.
    const std::function<void()> action = m_onRightPassword;
    closeAnswered();
    // Calling an empty std::function throws, so with an empty action the right password just
    // closes the prompt.
    if (action)
        action();
}

void winPreferencesPassword::promptCancelled() {}
