/*
 * Covers the way of the preferences from the filled-in form to the settings row. checkPasswords()
 * judges the two password pairs and returns messages together with a verdict, change() turns the
 * form into a change, and Settings::store() writes it. The tests then read the result back through
 * the getters of Settings and, in the last one, from the row itself, because the two do not show
 * the same thing: the row also fixes the spelling of each flag.
 */
#include "settings/PreferencesForm.h"

#include "core/PasswordHash.h"
#include "core/Settings.h"
#include "testkit/SettingsTexts.h"
#include "testkit/TempDatabase.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Password = PreferencesForm::Password;

// The check must return these four texts word for word, so a new wording has to be changed here as
// well.
const QString adminDiffer = QStringLiteral("Die beiden Administratorpasswörter stimmen nicht überein");
const QString adminEmpty =
    QStringLiteral("Es wurde kein Administratorpasswort eingegeben. Das Passwort wird nicht gespeichert!");
const QString userDiffer = QStringLiteral("Die beiden Benutzerpasswörter stimmen nicht überein");
const QString userEmpty =
    QStringLiteral("Es wurde kein Benutzerpasswort eingegeben. Das Passwort wird nicht gespeichert!");

// A pair the user has just entered: the first flag says that the password is in use, the second,
// false here, that the stored one was left untouched.
Password typed(const char* entry, const char* repeat)
{
    return {true, false, QString::fromUtf8(entry), QString::fromUtf8(repeat)};
}

// Differing entries fail the check, while empty ones only add a message and still pass. A
// difference in the administrator's pair also ends the check, so the user's pair, a and b in that
// case, is not reported. After an empty administrator pair the check goes on to the user's.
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
    TempDatabase db;
    Settings settings(db.db());
    // One password is stored as a digest and one as plain text, to show that saving does not
    // convert a password nobody touched.
    ASSERT_TRUE(SettingsTexts::store(db.db(), settings,
                                     {{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("alt"))},
                                      {QStringLiteral("user_password"), QStringLiteral("klartext")}}));

    PreferencesForm form;
    form.admin = typed("Neu'es", "neu'ES");
    // Marked as untouched, with empty fields: the stored text must survive and not be overwritten
    // by the empty entries.
    form.user = {true, true, QString(), QString()};
    ASSERT_TRUE(settings.store(form.change()));
    EXPECT_TRUE(PasswordHash::isHash(settings.adminPassword()));
    // The digest ignores case just as the comparison of the two entries does, so a third spelling
    // matches too.
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("NEU'ES"), settings.adminPassword()));
    EXPECT_EQ(settings.userPassword(), QStringLiteral("klartext"));

    // Two ways to clear a password: the administrator's is no longer in use, the user's is in use
    // but was entered empty. Both end as empty text.
    form.admin = {false, false, QString(), QString()};
    form.user = typed("", "");
    ASSERT_TRUE(settings.store(form.change()));
    EXPECT_EQ(settings.adminPassword(), QString());
    EXPECT_EQ(settings.userPassword(), QString());
}

TEST(PreferencesSaving, TheSettingsAndTheRowTakeTheirOwnFlagForms)
{
    TempDatabase db;
    Settings settings(db.db());
    // Both values are set beforehand so that the row can show what saving does to columns the form
    // does not fill in.
    ASSERT_TRUE(SettingsTexts::store(db.db(), settings,
                                     {{QStringLiteral("show_assistant"), QStringLiteral("True")},
                                      {QStringLiteral("use_gateway20"), QStringLiteral("True")}}));

    PreferencesForm form;
    // The apostrophe must come back unharmed from the database, where it would end a quoted SQL
    // text.
    form.AppKey = QStringLiteral("ab'cd");
    form.Sender = QStringLiteral("Kvelta");
    form.senderIsNumber = false;
    form.searchUpdates = true;
    // Route 20 is left out on purpose.
    form.routes = {{QStringLiteral("1"), true},  {QStringLiteral("2"), false}, {QStringLiteral("3"), true},
                   {QStringLiteral("4"), false}, {QStringLiteral("10"), true}, {QStringLiteral("11"), false},
                   {QStringLiteral("21"), true}};
    form.draftsAdmin = true;
    form.disableText = true;
    form.useGrowl = false;
    ASSERT_TRUE(settings.store(form.change()));

    EXPECT_EQ(settings.appKey(), QStringLiteral("ab'cd"));
    EXPECT_EQ(settings.sender(), QStringLiteral("Kvelta"));
    EXPECT_FALSE(settings.senderIsNumber());
    EXPECT_TRUE(settings.searchUpdates());
    EXPECT_TRUE(settings.useGateway(RouteFlag::Gateway1));
    EXPECT_FALSE(settings.useGateway(RouteFlag::Gateway2));
    EXPECT_TRUE(settings.useGateway(RouteFlag::Gateway10));
    EXPECT_FALSE(settings.useGateway(RouteFlag::Gateway11));
    // A route the form does not carry keeps its flag.
    EXPECT_TRUE(settings.useGateway(RouteFlag::Gateway20));
    EXPECT_TRUE(settings.useGateway(RouteFlag::Gateway21));
    EXPECT_TRUE(settings.draftsAdmin());
    EXPECT_TRUE(settings.disableText());
    EXPECT_FALSE(settings.useGrowl());
    // Still true, although the row below holds NULL in this column after the save.
    EXPECT_TRUE(settings.showAssistant());

    // The spelling matters, since texts are compared with case. Routes are written as true and
    // false in lower case, the other flags as True and False. Route 20 keeps the capital of the
    // value stored at the start, which shows that its column was not written again. The form's
    // passwords were never filled in and so are stored as empty text.
    const std::map<QString, QVariant> expected = {
        {QStringLiteral("appkey"), QStringLiteral("ab'cd")},
        {QStringLiteral("send_number"), QStringLiteral("False")},
        {QStringLiteral("sender"), QStringLiteral("Kvelta")},
        {QStringLiteral("search_updates"), QStringLiteral("True")},
        {QStringLiteral("show_assistant"), QVariant()},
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
    const std::optional<RecordSet> rows = SettingsRow(db.db()).read();
    ASSERT_TRUE(rows);
    // Saving changes the row that is there and adds no second one.
    ASSERT_EQ(rows->RecordCount(), 1);
    // Collected into a map so that one comparison covers the whole row: a column added to
    // SettingsRow::columns() fails here until it gets an expected value.
    std::map<QString, QVariant> row;
    for (const QString& column : SettingsRow::columns())
        row.emplace(column, rows->value(0, column));
    EXPECT_EQ(row, expected);
}

} // namespace
