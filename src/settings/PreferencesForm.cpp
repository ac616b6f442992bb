#include "settings/PreferencesForm.h"

#include "core/PasswordHash.h"
#include "gateway/GatewayType.h"

namespace {

QString lower(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString capitalised(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

struct PairTexts
{
    const char* differ;
    const char* empty;
};

// Adds the pair's messages; false when the entries differ.
bool checkPair(const PreferencesForm::Password& password, const PairTexts& texts, QStringList& messages)
{
    if (!password.used || password.keepsStored)
        return true;
    if (password.entry.compare(password.repeat, Qt::CaseInsensitive) != 0) {
        messages.append(QString::fromUtf8(texts.differ));
        return false;
    }
    if (password.entry.isEmpty())
        messages.append(QString::fromUtf8(texts.empty));
    return true;
}

QString storedPassword(const PreferencesForm::Password& password, const QString& before)
{
    if (!password.used)
        return QString();
    if (password.keepsStored)
        return before;
    return password.entry.isEmpty() ? QString() : PasswordHash::make(password.entry);
}

} // namespace

PreferencesForm::Check PreferencesForm::checkPasswords() const
{
    Check check;
    check.passed = checkPair(admin,
                             {"Die beiden Administratorpasswörter stimmen nicht überein",
                              "Es wurde kein Administratorpasswort eingegeben. Das Passwort wird nicht gespeichert!"},
                             check.messages) &&
                   checkPair(user,
                             {"Die beiden Benutzerpasswörter stimmen nicht überein",
                              "Es wurde kein Benutzerpasswort eingegeben. Das Passwort wird nicht gespeichert!"},
                             check.messages);
    return check;
}

AppSettings PreferencesForm::applied(const AppSettings& before) const
{
    AppSettings after = before;
    after.AppKey = AppKey;
    after.Sender = Sender;
    after.AdminPassword = storedPassword(admin, before.AdminPassword);
    after.UserPassword = storedPassword(user, before.UserPassword);
    after.Sender_Number = lower(senderIsNumber);
    after.search_updates = lower(searchUpdates);
    for (const auto& [code, checked] : routes) {
        if (const GatewayType* route = GatewayType::byCode(code))
            after.*route->flag = lower(checked);
    }
    after.drafts_admin = lower(draftsAdmin);
    after.use_growl = lower(useGrowl);
    after.disable_text = capitalised(disableText);
    return after;
}

SettingsRow::Values PreferencesForm::row(const AppSettings& applied) const
{
    return {
        {QStringLiteral("appkey"), applied.AppKey},
        {QStringLiteral("send_number"), capitalised(senderIsNumber)},
        {QStringLiteral("sender"), applied.Sender},
        {QStringLiteral("search_updates"), capitalised(searchUpdates)},
        {QStringLiteral("admin_password"), applied.AdminPassword},
        {QStringLiteral("user_password"), applied.UserPassword},
        {QStringLiteral("use_gateway1"), applied.use_gateway1},
        {QStringLiteral("use_gateway2"), applied.use_gateway2},
        {QStringLiteral("use_gateway3"), applied.use_gateway3},
        {QStringLiteral("use_gateway4"), applied.use_gateway4},
        {QStringLiteral("use_gateway10"), applied.use_gateway10},
        {QStringLiteral("use_gateway11"), applied.use_gateway11},
        {QStringLiteral("use_gateway20"), applied.use_gateway20},
        {QStringLiteral("use_gateway21"), applied.use_gateway21},
        {QStringLiteral("drafts_admin"), capitalised(draftsAdmin)},
        {QStringLiteral("disable_text"), capitalised(disableText)},
        {QStringLiteral("use_growl"), capitalised(useGrowl)},
    };
}
