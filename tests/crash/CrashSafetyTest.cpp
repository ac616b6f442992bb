/*
 * Lets a helper process carry out five kinds of database work and kills it along the way, then
 * opens the files it left and checks their contents. Each test prepares the live database through
 * the fixture's own connection, closes it and hands the folder to CrashRunner::run with a
 * callback. The callback reopens the live file with the same key, checks that it is sound and
 * reads back rows whose right values are known beforehand. Variables captured by reference carry
 * findings from one kill to the next, and two tests use them at the end to prove that the helper
 * got some work done.
 */
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/MessageTemplates.h"
#include "core/VersionText.h"

#include "testkit/CrashHelper.h"
#include "testkit/CrashRunner.h"
#include "testkit/TempDatabase.h"

#include "BuildSettings.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

namespace Work = CrashHelper::Work;

Passphrase key()
{
    return Passphrase(BuildSettings::DatabaseKey);
}

// All rows go in within one transaction, so a failed insert leaves nothing committed. The prefix
// "Kontakt " and i = 3 give the name "Kontakt 3" and the phone "01713". The ASSERT macros leave
// only this function: the calling test is marked as failed but runs on.
void addContacts(Database& db, int count, const QString& prefix)
{
    ASSERT_TRUE(db.begin());
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO addressbook (name, phone, group_id) VALUES (?, ?, '1')"),
                               {prefix + QString::number(i), QStringLiteral("0171%1").arg(i)}));
    }
    ASSERT_TRUE(db.commit());
}

void setSender(Database& db, const QString& sender)
{
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE settings SET sender = ?"), {sender}));
}

// A failed query and an empty result both give "(none)", so row 0 is read only when it exists and
// a comparison with a real value fails visibly. A stored empty value comes back as an empty
// string, which the settings test tells apart from "(none)".
QString field(Database& db, const QString& sql)
{
    const std::optional<RecordSet> rows = db.select(sql);
    return rows && rows->RecordCount() > 0 ? rows->Field(0, 0) : QStringLiteral("(none)");
}

// Each test lets the helper (testkit/CrashHelper.h) work on the live database of a temporary folder and kills it
// at many points; after each kill the database must be sound and hold either the old or the new state.
class CrashSafety : public ::testing::Test
{
protected:
    QString live() const { return CrashHelper::liveFile(m_temp.folder()); }

    TempDatabase m_temp;
};

TEST_F(CrashSafety, AKilledBackupLeavesTheBackupWholeOrAbsent)
{
    constexpr int contacts = 1000;
    addContacts(m_temp.db(), contacts, QStringLiteral("Kontakt "));
    // The contacts are committed and this connection is closed before the helper starts on the
    // same file.
    m_temp.db().close();
    const QString backup = CrashHelper::backupFile(m_temp.folder());
    int whole = 0;
    CrashRunner::run(Work::backup, m_temp.folder(), 8, [&](int) {
        Database db(live(), key());
        CrashRunner::expectSoundDatabase(db);
        EXPECT_EQ(field(db, QStringLiteral("SELECT count(*) FROM addressbook")), QString::number(contacts));
        // No backup is a permitted outcome of a kill. The return leaves the callback only, so the
        // remaining runs still take place.
        if (!QFile::exists(backup))
            return;
        ++whole;
        Database copy(backup, key());
        CrashRunner::expectSoundDatabase(copy);
        EXPECT_EQ(field(copy, QStringLiteral("SELECT count(*) FROM addressbook")), QString::number(contacts));
        // The version is checked besides the contacts, so a copy that holds one table but lacks
        // another does not pass as whole.
        EXPECT_EQ(field(copy, QStringLiteral("SELECT db_version FROM version")), VersionText());
    });
    // The first run finished a backup before it was killed.
    EXPECT_GT(whole, 0);
}

TEST_F(CrashSafety, AKilledRestoreLeavesTheOldOrTheRestoredDatabase)
{
    // Each database has its own sender and number of contacts: a mixture of two would show.
    const QMap<QString, int> contactsBySender = {
        {QStringLiteral("Live"), 5}, {QStringLiteral("Backup A"), 10}, {QStringLiteral("Backup B"), 20}};
    // The 5 must match the entry for "Live" in the map above, because the callback looks up the
    // expected count by sender.
    addContacts(m_temp.db(), 5, QStringLiteral("Live "));
    setSender(m_temp.db(), QStringLiteral("Live"));
    m_temp.db().close();
    const QStringList backups = CrashHelper::restoreFiles(m_temp.folder());
    for (int i = 0; i < backups.size(); ++i) {
        // The first file becomes Backup A, and the check after the runs relies on that name. The
        // sender also selects the number of contacts, 10 or 20, and the prefix of their names.
        const QString sender = i == 0 ? QStringLiteral("Backup A") : QStringLiteral("Backup B");
        Database db(backups[i], key());
        // The order matters: the file must exist before its schema, and the schema before the
        // contacts and the sender, since the update needs the settings row to be there.
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(DatabaseSchema::create(db, QStringLiteral("All Contacts"), VersionText()));
        addContacts(db, contactsBySender[sender], sender + QLatin1Char(' '));
        setSender(db, sender);
    }
    QStringList seen;
    CrashRunner::run(Work::restore, m_temp.folder(), 6, [&](int) {
        Database db(live(), key());
        CrashRunner::expectSoundDatabase(db);
        const QString sender = field(db, QStringLiteral("SELECT sender FROM settings"));
        // Must come before the lookup of the count: for an unknown sender such as "(none)",
        // operator[] on this const map would quietly give 0.
        ASSERT_TRUE(contactsBySender.contains(sender)) << sender.toStdString();
        EXPECT_EQ(field(db, QStringLiteral("SELECT count(*) FROM addressbook")),
                  QString::number(contactsBySender[sender]));
        seen.append(sender);
    });
    // Without this the test would also pass if no restore ever completed and each run found the
    // sender "Live".
    EXPECT_TRUE(seen.contains(QStringLiteral("Backup A")));
    // The backups themselves are only read.
    for (const QString& file : backups) {
        Database db(file, key());
        CrashRunner::expectSoundDatabase(db);
    }
}

TEST_F(CrashSafety, AKilledSettingsSaveLeavesOneWholeRow)
{
    m_temp.db().close();
    CrashRunner::run(Work::settings, m_temp.folder(), 8, [&](int) {
        Database db(live(), key());
        CrashRunner::expectSoundDatabase(db);
        const QString sender = field(db, QStringLiteral("SELECT sender FROM settings"));
        const QString appKey = field(db, QStringLiteral("SELECT appkey FROM settings"));
        // Only a row with an empty sender takes this branch. A missing row reads as "(none)" and
        // fails at the check of the known senders below.
        if (sender.isEmpty()) {
            // The first row, never replaced.
            EXPECT_TRUE(appKey.isEmpty());
            return;
        }
        EXPECT_TRUE(CrashHelper::settingsSenders().contains(sender)) << sender.toStdString();
        // The key belongs to the sender, so a row with the sender of one save and the key of
        // another is caught here.
        EXPECT_EQ(appKey, CrashHelper::settingsKey(sender));
        EXPECT_EQ(field(db, QStringLiteral("SELECT show_assistant FROM settings")), QStringLiteral("False"));
    });
}

TEST_F(CrashSafety, AKilledImportKeepsWholeContactsInTheirOrder)
{
    m_temp.db().close();
    // Number of rows already checked after earlier kills; the next check starts behind them.
    int stored = 0;
    CrashRunner::run(Work::import, m_temp.folder(), 8, [&](int) {
        Database db(live(), key());
        CrashRunner::expectSoundDatabase(db);
        const std::optional<RecordSet> rows =
            db.select(QStringLiteral("SELECT name, first_name, company, phone, group_id FROM addressbook ORDER BY id"));
        ASSERT_TRUE(rows.has_value());
        // Each run adds the rows it committed, from the file's first one on, to those of the runs before.
        ASSERT_GE(rows->RecordCount(), stored);
        // If the first run leaves 30 rows, rows 0 to 29 are compared with contacts 0 to 29 of the
        // file, and the next run's row 30 with contact 0 again. The remainder lets one run import
        // the file more than once.
        for (int row = stored; row < rows->RecordCount(); ++row) {
            const QStringList expected = CrashHelper::importedContact((row - stored) % CrashHelper::importRows);
            const QStringList got = {rows->Field(row, 0), rows->Field(row, 1), rows->Field(row, 2),
                                     rows->Field(row, 3)};
            ASSERT_EQ(got, expected) << "row " << row;
            ASSERT_EQ(rows->Field(row, 4), QStringLiteral("1"));
        }
        // Reached only when the new rows all matched, because a failed ASSERT returns from the
        // callback earlier.
        stored = rows->RecordCount();
    });
    // The first run imported the whole file before it was killed.
    EXPECT_GE(stored, CrashHelper::importRows);
}

TEST_F(CrashSafety, AKilledTemplateSaveLeavesTheOldOrTheNewTemplates)
{
    const QStringList before = {QStringLiteral("Bin gleich da"), QStringLiteral("Bis morgen")};
    ASSERT_TRUE(MessageTemplates(m_temp.db()).save(before));
    m_temp.db().close();
    CrashRunner::run(Work::templates, m_temp.folder(), 8, [&](int) {
        Database db(live(), key());
        CrashRunner::expectSoundDatabase(db);
        const std::optional<QStringList> texts = MessageTemplates(db).load();
        ASSERT_TRUE(texts.has_value());
        // Whole lists are compared, so a mixture of old and new texts, or a list cut short,
        // matches neither side.
        EXPECT_TRUE(*texts == before || CrashHelper::templateSets().contains(*texts)) << texts->size() << " templates";
    });
}

} // namespace
