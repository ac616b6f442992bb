#include "settings/PreferencesForm.h"

#include "core/PasswordHash.h"
#include "gateway/GatewayType.h"
#include "settings/SettingsFields.h"

using SettingsFields::heldFlag;
using SettingsFields::storedFlag;

namespace {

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
    after.Sender_Number = heldFlag(senderIsNumber);
    after.search_updates = heldFlag(searchUpdates);
    for (const auto& [code, checked] : routes) {
        if (const GatewayType* route = GatewayType::byCode(code))
            after.*route->flag = heldFlag(checked);
    }
    after.drafts_admin = heldFlag(draftsAdmin);
    after.use_growl = heldFlag(useGrowl);
    after.disable_text = storedFlag(disableText);
    return after;
}

SettingsRow::Values PreferencesForm::row(const AppSettings& applied) const
{
    AppSettings written = applied;
    written.Sender_Number = storedFlag(senderIsNumber);
    written.search_updates = storedFlag(searchUpdates);
    written.drafts_admin = storedFlag(draftsAdmin);
    written.disable_text = storedFlag(disableText);
    written.use_growl = storedFlag(useGrowl);
    return SettingsFields::row(written);
}
