#include "core/Database.h"
#include "core/DatabaseBackup.h"
#include "core/DatabaseSchema.h"
#include "core/VersionText.h"

#include "BuildSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every file the program writes opens with the passphrase, however the connection that wrote it was keyed: a file
// keyed otherwise could never be opened again, nor a backup of it restored. The live database is opened as at every
// start after the first, with the key derived from the passphrase, which another() hands on.
TEST(DatabasePassphrase, OpensEveryFileTheProgramWrites)
{
    const QTemporaryDir folder;
    const auto file = [&](const char* name) { return QDir(folder.path()).filePath(QString::fromLatin1(name)); };
    const Passphrase passphrase(BuildSettings::DatabaseKey);
    {
        Database made(file("net.kvelta.pref"), passphrase);
        ASSERT_TRUE(made.create());
        ASSERT_TRUE(DatabaseSchema::create(made, QStringLiteral("All Contacts"), VersionText()));
        ASSERT_TRUE(made.execute(QStringLiteral("INSERT INTO drafts (draft) VALUES ('made')")));
    }
    Database live(file("net.kvelta.pref"), passphrase);
    ASSERT_TRUE(live.connect());
    ASSERT_TRUE(live.keyDerivedHere());
    std::unique_ptr<Database> other = live.another();
    ASSERT_TRUE(other->connect());
    ASSERT_TRUE(other->execute(QStringLiteral("INSERT INTO drafts (draft) VALUES ('another')")));

    DatabaseBackup backups(passphrase, QCoreApplication::applicationFilePath());
    ASSERT_TRUE(backups.backup(live, file("backup.pref"))) << backups.lastError().toStdString();
    ASSERT_TRUE(backups.backup(*other, file("backup-through-another.pref"))) << backups.lastError().toStdString();
    {
        Database replaced(file("restored.pref"), passphrase);
        ASSERT_TRUE(replaced.create());
        ASSERT_TRUE(backups.restore(replaced, file("backup-through-another.pref")))
            << backups.lastError().toStdString();
    }
    other.reset();
    live.close();

    const char* const written[] = {
        "net.kvelta.pref",
        "backup.pref",
        "backup-through-another.pref",
        "restored.pref",
    };
    for (const char* name : written) {
        SCOPED_TRACE(name);
        Database fresh(file(name), passphrase);
        ASSERT_TRUE(fresh.connect()) << fresh.lastErrorMessage().toStdString();
        const std::optional<RecordSet> drafts = fresh.select(QStringLiteral("SELECT group_concat(draft) FROM drafts"));
        ASSERT_TRUE(drafts.has_value());
        EXPECT_EQ(drafts->Field(0, 0), QStringLiteral("made,another"));
    }
}

} // namespace
