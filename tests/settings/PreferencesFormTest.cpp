#include "settings/PreferencesForm.h"

#include "core/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

using Password = PreferencesForm::Password;

const QString adminDiffer = QStringLiteral("Die beiden Administratorpasswörter stimmen nicht überein");
const QString adminEmpty =
    QStringLiteral("Es wurde kein Administratorpasswort eingegeben. Das Passwort wird nicht gespeichert!");
const QString userDiffer = QStringLiteral("Die beiden Benutzerpasswörter stimmen nicht überein");
const QString userEmpty =
    QStringLiteral("Es wurde kein Benutzerpasswort eingegeben. Das Passwort wird nicht gespeichert!");

Password typed(const char* entry, const char* repeat)
{
    return {true, false, QString::fromUtf8(entry), QString::fromUtf8(repeat)};
}

TEST(PreferencesPasswords, PairsAreCheckedAdministratorFirst)
{
    const struct
    {
        const char* name;
        Password admin;
        Password user;
        QStringList messages;
        bool passed;
    } cases[] = {
        {"both unused", {}, {}, {}, true},
        {"unused boxes ignore what their fields hold", {false, false, "a", "b"}, {false, false, "c", ""}, {}, true},
        {"equal entries", typed("Chef", "Chef"), typed("ich", "ich"), {}, true},
        {"entries differing in case only count as equal", typed("Chef", "cHEF"), {}, {}, true},
        {"administrator entries differ", typed("Chef", "Chief"), typed("a", "b"), {adminDiffer}, false},
        {"administrator entries empty, then the user's differ",
         typed("", ""),
         typed("a", "b"),
         {adminEmpty, userDiffer},
         false},
        {"both pairs empty", typed("", ""), typed("", ""), {adminEmpty, userEmpty}, true},
        {"stored passwords untouched", {true, true, "x", "x"}, {true, true, "y", "y"}, {}, true},
        {"user entries differ", {}, typed("eins", "zwei"), {userDiffer}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferencesForm form;
        form.admin = c.admin;
        form.user = c.user;
        const PreferencesForm::Check check = form.checkPasswords();
        EXPECT_EQ(check.messages, c.messages);
        EXPECT_EQ(check.passed, c.passed);
    }
}

TEST(PreferencesPasswords, ANewPasswordIsStoredAsDigestAnUntouchedOneAsItWas)
{
    AppSettings before;
    before.AdminPassword = PasswordHash::make(QStringLiteral("alt"));
    before.UserPassword = QStringLiteral("klartext");

    PreferencesForm form;
    form.admin = typed("Neu'es", "neu'ES");
    form.user = {true, true, QString(), QString()};
    AppSettings after = form.applied(before);
    EXPECT_TRUE(PasswordHash::isHash(after.AdminPassword));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("NEU'ES"), after.AdminPassword));
    EXPECT_EQ(after.UserPassword, QStringLiteral("klartext"));

    form.admin = {false, false, QString(), QString()};
    form.user = typed("", "");
    after = form.applied(before);
    EXPECT_EQ(after.AdminPassword, QString());
    EXPECT_EQ(after.UserPassword, QString());
}

TEST(PreferencesSaving, TheSettingsAndTheRowTakeTheirOwnFlagForms)
{
    AppSettings before;
    before.ShowAssistant = QStringLiteral("True");
    before.use_gateway20 = QStringLiteral("True");

    PreferencesForm form;
    form.AppKey = QStringLiteral("ab'cd");
    form.Sender = QStringLiteral("Kvelta");
    form.senderIsNumber = false;
    form.searchUpdates = true;
    form.routes = {{QStringLiteral("1"), true},  {QStringLiteral("2"), false}, {QStringLiteral("3"), true},
                   {QStringLiteral("4"), false}, {QStringLiteral("10"), true}, {QStringLiteral("11"), false},
                   {QStringLiteral("21"), true}};
    form.draftsAdmin = true;
    form.disableText = true;
    form.useGrowl = false;

    const AppSettings after = form.applied(before);
    EXPECT_EQ(after.AppKey, QStringLiteral("ab'cd"));
    EXPECT_EQ(after.Sender, QStringLiteral("Kvelta"));
    EXPECT_EQ(after.Sender_Number, QStringLiteral("false"));
    EXPECT_EQ(after.search_updates, QStringLiteral("true"));
    EXPECT_EQ(after.use_gateway1, QStringLiteral("true"));
    EXPECT_EQ(after.use_gateway2, QStringLiteral("false"));
    EXPECT_EQ(after.use_gateway10, QStringLiteral("true"));
    EXPECT_EQ(after.use_gateway11, QStringLiteral("false"));
    // A route the form does not carry keeps its flag.
    EXPECT_EQ(after.use_gateway20, QStringLiteral("True"));
    EXPECT_EQ(after.use_gateway21, QStringLiteral("true"));
    EXPECT_EQ(after.drafts_admin, QStringLiteral("true"));
    EXPECT_EQ(after.disable_text, QStringLiteral("True"));
    EXPECT_EQ(after.use_growl, QStringLiteral("false"));
    EXPECT_EQ(after.ShowAssistant, QStringLiteral("True"));

    const SettingsRow::Values expected = {
        {QStringLiteral("appkey"), QStringLiteral("ab'cd")},
        {QStringLiteral("send_number"), QStringLiteral("False")},
        {QStringLiteral("sender"), QStringLiteral("Kvelta")},
        {QStringLiteral("search_updates"), QStringLiteral("True")},
        {QStringLiteral("admin_password"), QString()},
        {QStringLiteral("user_password"), QString()},
        {QStringLiteral("use_gateway1"), QStringLiteral("true")},
        {QStringLiteral("use_gateway2"), QStringLiteral("false")},
        {QStringLiteral("use_gateway3"), QStringLiteral("true")},
        {QStringLiteral("use_gateway4"), QStringLiteral("false")},
        {QStringLiteral("use_gateway10"), QStringLiteral("true")},
        {QStringLiteral("use_gateway11"), QStringLiteral("false")},
        {QStringLiteral("use_gateway20"), QStringLiteral("True")},
        {QStringLiteral("use_gateway21"), QStringLiteral("true")},
        {QStringLiteral("drafts_admin"), QStringLiteral("True")},
        {QStringLiteral("disable_text"), QStringLiteral("True")},
        {QStringLiteral("use_growl"), QStringLiteral("False")},
    };
    EXPECT_EQ(form.row(after), expected);
}

} // namespace
