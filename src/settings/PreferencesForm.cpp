/*
 * Turns the edited settings into messages about the passwords and into the change to store.
 * checkPasswords() comes first and tells whether storing may go on. change() does no checking of
 * its own and takes the first entry of a pair.
 */
#include "settings/PreferencesForm.h"

#include "core/PasswordHash.h"
#include "gateway/GatewayType.h"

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

// Three results: an empty text clears the password, nullopt leaves the stored one, and a digest
// replaces it. The unused case is asked first, so an unticked box clears even a kept password.
std::optional<QString> storedPassword(const PreferencesForm::Password& password)
{
    if (!password.used)
        return QString();
    if (password.keepsStored)
        return std::nullopt;
    return password.entry.isEmpty() ? QString() : PasswordHash::make(password.entry);
}

} // namespace

PreferencesForm::Check PreferencesForm::checkPasswords() const
{
    Check check;
    // The && skips the user pair when the administrator pair differs, so one refusal brings one
    // message; an empty administrator entry passes and lets the user pair be checked.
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

SettingsChange PreferencesForm::change() const
{
    SettingsChange change;
    change.appKey = AppKey;
    change.sender = Sender;
    change.adminPassword = storedPassword(admin);
    change.userPassword = storedPassword(user);
    change.senderIsNumber = senderIsNumber;
    change.searchUpdates = searchUpdates;
    // A code that GatewayType does not know is passed over.
    for (const auto& [code, checked] : routes) {
        if (const GatewayType* route = GatewayType::byCode(code))
            change.setUseGateway(route->flag, checked);
    }
    change.draftsAdmin = draftsAdmin;
    change.useGrowl = useGrowl;
    change.disableText = disableText;
    return change;
}
