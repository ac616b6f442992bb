#include "messages/winTemplatePassword.h"

#include "core/App.h"
#include "core/Translations.h"

QPointer<winTemplatePassword> winTemplatePassword::s_instance;

winTemplatePassword& winTemplatePassword::instance(App& app)
{
    if (s_instance.isNull())
        s_instance = new winTemplatePassword(app);
    return *s_instance;
}

winTemplatePassword* winTemplatePassword::existing()
{
    return s_instance.data();
}

winTemplatePassword::winTemplatePassword(App& app)
    : PasswordPrompt(app, {QStringLiteral("winTemplatePassword"), Translations::winTemplatePasswordTitle(),
                           QStringLiteral("lblTemplateText"), Translations::winTemplatePasswordlblTemplateText(),
                           QStringLiteral("lblTemplate"), Translations::winTemplatePasswordlblTemplate()})
{
}

winTemplatePassword::~winTemplatePassword() = default;

QString winTemplatePassword::storedPassword() const
{
    return m_app.AdminPassword;
}

void winTemplatePassword::rightPasswordEntered()
{
    closeAnswered();
    emit editAllowed();
}

void winTemplatePassword::promptCancelled()
{
    emit editRefused();
}
