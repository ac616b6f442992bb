/*
 * Checks a settings object against its one-row table in a temporary database: what a store writes
 * to each column, what a load reads back, and what stays in place when either fails. The row is
 * also read raw through storedRow, apart from the typed getters, so that a mistake in writing
 * cannot hide behind a matching one in reading. Tests that write through the settings load them
 * first, and several put unusual texts into the row before that. The change signal is watched
 * along the way: one after a successful write, none after a failed one or when there was nothing
 * to do.
 */
#include "core/Settings.h"
#include "core/Database.h"
#include "core/PasswordHash.h"
#include "core/SettingsRow.h"

#include "testkit/SettingsTexts.h"
#include "testkit/TempDatabase.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

// Every column of the stored row with its raw value: an invalid QVariant for NULL.
std::map<QString, QVariant> storedRow(Database& db)
{
    std::map<QString, QVariant> row;
    const std::optional<RecordSet> rows = SettingsRow(db).read();
    // ASSERT_TRUE does not compile in a function that returns a value, so a failed read is only
    // recorded here. The loop still gives every column an invalid QVariant, which keeps at() in
    // the callers from throwing.
    EXPECT_TRUE(rows && rows->RecordCount() == 1);
    for (const QString& column : SettingsRow::columns())
        row.emplace(column, rows ? rows->value(0, column) : QVariant());
    return row;
}

// The two sets are opposites, so between them each switch is written once in either state. The
// sender's number flag and disableText run against the others, which exposes a switch stored in
// the wrong column.
SettingsChange everySetting(bool on)
{
    SettingsChange change;
    // The quotes, the semicolon and the SQL comment dashes would break a statement, or alter the
    // value, if the text were pasted in unescaped.
    change.appKey = on ? QStringLiteral("a'b\"c;--") : QString();
    change.sender = on ? QStringLiteral("Kvelta's Söhne") : QStringLiteral("0049170");
    change.senderIsNumber = !on;
    change.searchUpdates = on;
    change.adminPassword = on ? QStringLiteral("digest-a") : QString();
    change.userPassword = on ? QStringLiteral("digest-u") : QString();
    // Even indexes take the value of on and odd ones its opposite: with on false, route 1 gives
    // false == false, thus true. Neighbours always differ, so flags shifted by one column show up.
    for (std::size_t route = 0; route < routeFlagCount; ++route)
        change.gateways.at(route) = on == (route % 2 == 0);
    change.draftsAdmin = on;
    change.disableText = !on;
    change.useGrowl = on;
    return change;
}

TEST(Settings, EveryColumnGoesOutInItsStoredFormAndComesBackTyped)
{
    const struct
    {
        const char* name;
        bool on;
        // The raw texts differ in letter case by column: the gateways are written as true and
        // false, the other switches as True and False.
        std::map<QString, QVariant> row;
    } cases[] = {
        {"first set",
         true,
         {{"appkey", QStringLiteral("a'b\"c;--")},
          {"send_number", QStringLiteral("False")},
          {"sender", QStringLiteral("Kvelta's Söhne")},
          {"search_updates", QStringLiteral("True")},
          {"show_assistant", QVariant()},
          {"admin_password", QStringLiteral("digest-a")},
          {"user_password", QStringLiteral("digest-u")},
          {"use_gateway1", QStringLiteral("true")},
          {"use_gateway2", QStringLiteral("false")},
          {"use_gateway3", QStringLiteral("true")},
          {"use_gateway4", QStringLiteral("false")},
          {"use_gateway10", QStringLiteral("true")},
          {"use_gateway11", QStringLiteral("false")},
          {"use_gateway20", QStringLiteral("true")},
          {"use_gateway21", QStringLiteral("false")},
          {"drafts_admin", QStringLiteral("True")},
          {"disable_text", QStringLiteral("False")},
          {"use_growl", QStringLiteral("True")}}},
        {"second set",
         false,
         {{"appkey", QString()},
          {"send_number", QStringLiteral("True")},
          {"sender", QStringLiteral("0049170")},
          {"search_updates", QStringLiteral("False")},
          {"show_assistant", QVariant()},
          {"admin_password", QString()},
          {"user_password", QString()},
          {"use_gateway1", QStringLiteral("false")},
          {"use_gateway2", QStringLiteral("true")},
          {"use_gateway3", QStringLiteral("false")},
          {"use_gateway4", QStringLiteral("true")},
          {"use_gateway10", QStringLiteral("false")},
          {"use_gateway11", QStringLiteral("true")},
          {"use_gateway20", QStringLiteral("false")},
          {"use_gateway21", QStringLiteral("true")},
          {"drafts_admin", QStringLiteral("False")},
          {"disable_text", QStringLiteral("True")},
          {"use_growl", QStringLiteral("False")}}},
    };
    // Both cases share one database, so the second store has to replace the first set. A column it
    // failed to write would still show the first value.
    TempDatabase db;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings(db.db());
        ASSERT_TRUE(settings.load());
        ASSERT_TRUE(settings.store(everySetting(c.on)));
        EXPECT_EQ(storedRow(db.db()), c.row);

        // What a start reads back is what was stored, setting for setting.
        Settings next(db.db());
        ASSERT_TRUE(next.load());
        SettingsValues expected = settings.values();
        // The store writes show_assistant as NULL, which a new load reads as false, while the
        // object that stored keeps the value it had loaded. This one field may therefore differ
        // between the two.
        expected.showAssistant = false;
        EXPECT_EQ(next.values(), expected);
        EXPECT_EQ(next.appKey(), c.on ? QStringLiteral("a'b\"c;--") : QString());
        EXPECT_EQ(next.senderIsNumber(), !c.on);
        EXPECT_EQ(next.useGateway(RouteFlag::Gateway1), c.on);
        EXPECT_EQ(next.useGateway(RouteFlag::Gateway21), !c.on);
        EXPECT_EQ(next.disableText(), !c.on);
        for (const QString& column : SettingsRow::columns())
            EXPECT_EQ(next.storedText(column), c.row.at(column).toString()) << column.toStdString();
    }
}

TEST(Settings, AColumnTheChangeLeavesOutIsWrittenBackLetterForLetter)
{
    TempDatabase db;
    Settings settings(db.db());
    // TRUE and tRuE must read as true whatever their letter case, while yes does not count as
    // true. Writing back from the typed values would turn yes into false and TRUE into True, so
    // these texts reveal whether the original was kept.
    const SettingsRow::Values odd = {{QStringLiteral("search_updates"), QStringLiteral("TRUE")},
                                     {QStringLiteral("use_gateway2"), QStringLiteral("yes")},
                                     {QStringLiteral("use_gateway10"), QStringLiteral("True")},
                                     {QStringLiteral("drafts_admin"), QStringLiteral("tRuE")},
                                     {QStringLiteral("use_growl"), QString()}};
    ASSERT_TRUE(SettingsTexts::store(db.db(), settings, odd));
    ASSERT_TRUE(settings.load());
    EXPECT_TRUE(settings.searchUpdates());
    EXPECT_FALSE(settings.useGateway(RouteFlag::Gateway2));
    EXPECT_TRUE(settings.draftsAdmin());
    EXPECT_TRUE(settings.showAssistant());

    // Only the app key is set, so the store has to take the other columns from the texts it
    // loaded.
    SettingsChange change;
    change.appKey = QStringLiteral("NEU");
    ASSERT_TRUE(settings.store(change));
    const std::map<QString, QVariant> row = storedRow(db.db());
    for (const auto& [column, text] : odd)
        EXPECT_EQ(row.at(column), QVariant(text)) << column.toStdString();
    EXPECT_EQ(row.at(QStringLiteral("appkey")), QVariant(QStringLiteral("NEU")));
    // The rewrite leaves the assistant's column NULL; the run keeps what it read.
    EXPECT_FALSE(row.at(QStringLiteral("show_assistant")).isValid());
    EXPECT_TRUE(settings.showAssistant());
}

// The passwords as an older version stored them, in the clear.
const SettingsRow::Values clearPasswords = {{QStringLiteral("user_password"), QStringLiteral("Geheim")},
                                            {QStringLiteral("admin_password"), QStringLiteral("Chef")}};

TEST(Settings, AFailedWriteChangesNothingAndTellsNoOne)
{
    const struct
    {
        const char* name;
        SettingsRow::Values stored;
        // The trigger has to name a statement that the write uses: INSERT for store, UPDATE for
        // hashClearPasswords. Otherwise the write would go through and the case would test
        // nothing.
        const char* trigger;
        std::function<bool(Settings&)> write;
    } cases[] = {
        {"rewrite",
         {},
         "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'voll'); END",
         [](Settings& s) { return s.store(everySetting(true)); }},
        {"clear passwords hashed", clearPasswords,
         "CREATE TRIGGER refuse BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'voll'); END",
         [](Settings& s) { return s.hashClearPasswords(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db;
        Settings settings(db.db());
        // The rewrite case passes an empty map, for which update must report success as well.
        ASSERT_TRUE(SettingsRow(db.db()).update(c.stored));
        ASSERT_TRUE(settings.load());
        const SettingsValues before = settings.values();
        const std::map<QString, QVariant> rowBefore = storedRow(db.db());
        // The trigger comes after the setup, since the one on UPDATE would already refuse the
        // clear passwords being put into the row.
        ASSERT_TRUE(db.db().execute(QString::fromLatin1(c.trigger)));
        QSignalSpy changed(&settings, &Settings::changed);

        EXPECT_FALSE(c.write(settings));
        // The message is the one raised by the trigger, which shows that the write failed for the
        // intended reason and that cleaning up afterwards did not overwrite it.
        EXPECT_EQ(db.db().lastErrorMessage(), QStringLiteral("voll"));
        // RAISE(ABORT) undoes the failing statement but leaves a surrounding transaction open, so
        // the write has to end its own.
        EXPECT_FALSE(db.db().inTransaction());
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(settings.values(), before);
        EXPECT_EQ(settings.storedText(QStringLiteral("appkey")), QString());
        // The untouched row holds True with a capital, while everySetting(true) would have stored
        // true. The letter case alone tells that the old text is still in memory.
        EXPECT_EQ(settings.storedText(QStringLiteral("use_gateway1")), QStringLiteral("True"));
        EXPECT_EQ(storedRow(db.db()), rowBefore);
    }
}

TEST(Settings, ASuccessfulWriteTellsOnceWhatIsStoredAlready)
{
    const struct
    {
        const char* name;
        SettingsRow::Values stored;
        std::function<bool(Settings&)> write;
        // Whether the settings hold what the write stores.
        std::function<bool(const Settings&)> holdsIt;
    } cases[] = {
        {"rewrite",
         {},
         [](Settings& s) {
             SettingsChange change;
             change.disableText = true;
             change.setUseGateway(RouteFlag::Gateway3, false);
             return s.store(change);
         },
         [](const Settings& s) { return s.disableText() && !s.useGateway(RouteFlag::Gateway3); }},
        {"clear passwords hashed", clearPasswords, [](Settings& s) { return s.hashClearPasswords(); },
         [](const Settings& s) {
             // The clear texts were Geheim and Chef, yet the digests must match geheim and chef:
             // the letter case of a password does not count.
             return PasswordHash::isHash(s.userPassword()) &&
                    PasswordHash::matches(QStringLiteral("geheim"), s.userPassword()) &&
                    PasswordHash::isHash(s.adminPassword()) &&
                    PasswordHash::matches(QStringLiteral("chef"), s.adminPassword()) &&
                    s.storedText(QStringLiteral("user_password")) == s.userPassword();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db;
        Settings settings(db.db());
        ASSERT_TRUE(SettingsRow(db.db()).update(c.stored));
        ASSERT_TRUE(settings.load());
        // If the condition held already, a write that did nothing would pass the checks below.
        ASSERT_FALSE(c.holdsIt(settings));
        int told = 0;
        QObject receiver;
        // The receiver lives in the same thread, so the lambda runs during the emission and sees
        // the state at that moment, not the one after the write has returned.
        QObject::connect(&settings, &Settings::changed, &receiver, [&] {
            ++told;
            // Whoever follows the signal finds the setting in memory and in the file.
            EXPECT_TRUE(c.holdsIt(settings));
            // The reader below uses the same database object and would see uncommitted data too,
            // so it takes this check to show that the transaction is over before the signal goes
            // out.
            EXPECT_FALSE(db.db().inTransaction());
            Settings reader(db.db());
            EXPECT_TRUE(reader.load());
            EXPECT_TRUE(c.holdsIt(reader));
        });
        EXPECT_TRUE(c.write(settings));
        EXPECT_EQ(told, 1);
    }
}

TEST(Settings, PasswordsStoredAsDigestsAreLeftAsTheyAre)
{
    TempDatabase db;
    Settings settings(db.db());
    const QString digest = PasswordHash::make(QStringLiteral("geheim"));
    ASSERT_TRUE(SettingsRow(db.db()).update({{QStringLiteral("user_password"), digest}}));
    ASSERT_TRUE(settings.load());
    const std::map<QString, QVariant> rowBefore = storedRow(db.db());
    QSignalSpy changed(&settings, &Settings::changed);
    // Having nothing to hash counts as success, without a write or a signal. Hashing the digest
    // again would make the real password stop matching.
    EXPECT_TRUE(settings.hashClearPasswords());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(settings.userPassword(), digest);
    EXPECT_EQ(storedRow(db.db()), rowBefore);
}

TEST(Settings, AnUnreadableTableLeavesTheSettingsAsTheyWere)
{
    TempDatabase db;
    Settings settings(db.db());
    ASSERT_TRUE(SettingsTexts::store(db.db(), settings, {{QStringLiteral("appkey"), QStringLiteral("KEY")}}));
    ASSERT_TRUE(db.db().execute(QStringLiteral("DROP TABLE settings")));
    QSignalSpy changed(&settings, &Settings::changed);
    EXPECT_FALSE(settings.load());
    // A load that cleared the values before it knew that the read had worked would lose the key
    // here.
    EXPECT_EQ(settings.appKey(), QStringLiteral("KEY"));
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
