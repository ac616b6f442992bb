/*
 * Supplies the template password prompt with its texts and the password from the settings, and
 * turns its outcome into a signal. PasswordPrompt calls the overrides; the listener learns the
 * result from editAllowed() or editRefused().
 */
#include "messages/winTemplatePassword.h"

#include "core/App.h"
#include "core/Translations.h"

winTemplatePassword::winTemplatePassword(App& app)
    : PasswordPrompt(app, {QStringLiteral("winTemplatePassword"), Translations::winTemplatePasswordTitle(),
                           QStringLiteral("lblTemplateText"), Translations::winTemplatePasswordlblTemplateText(),
                           QStringLiteral("lblTemplate"), Translations::winTemplatePasswordlblTemplate()})
{
}

winTemplatePassword::~winTemplatePassword() = default;

QString winTemplatePassword::storedPassword() const
{
    return m_app.settings().adminPassword();
}

void winTemplatePassword::rightPasswordEntered()
{
    // Closed first, so that listeners to editAllowed() find the prompt gone.
    closeAnswered();
    emit editAllowed();
}

void winTemplatePassword::promptCancelled()
{
    emit editRefused();
}
