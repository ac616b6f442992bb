#include "core/BackupCheck.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/VersionText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stand-ins for the check: small scripts that behave the way a check can go wrong.
class BackupCheckProcess : public ::testing::Test
{
protected:
    [[nodiscard]] QString script(const QString& name, const QByteArray& body) const
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + '\n');
        file.close();
        EXPECT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(BackupCheckProcess, OnlyAClearSuccessCounts)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        bool accepted;
    };
    const Case cases[] = {
        {"success", "exit 0", true},
        {"a slow start, then signs of life",
         "sleep 1.5; i=0; while [ $i -lt 4 ]; do printf .; sleep 0.1; i=$((i+1)); done", true},
        {"a long check that shows signs of life",
         "i=0; while [ $i -lt 8 ]; do printf .; sleep 0.1; i=$((i+1)); done; exit 0", true},
        {"refusal", "echo 'the source is damaged' >&2; exit 1", false},
        {"crash", "kill -SEGV $$", false},
        {"no sign of life at all", "exec sleep 30", false},
        {"signs of life, then silence", "printf .; exec sleep 30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupCheck check(script(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')), c.body), 1000,
                          3000);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(check.run(QStringLiteral("backup.pref"), QStringLiteral("new.pref")), c.accepted);
        EXPECT_EQ(check.lastError().isEmpty(), c.accepted) << check.lastError().toStdString();
        // A silent check is given up after its time, not after its own.
        EXPECT_LT(clock.elapsed(), 10000);
    }
}

TEST_F(BackupCheckProcess, AProgramThatCannotStartRefuses)
{
    BackupCheck check(QDir(m_dir.path()).filePath(QStringLiteral("missing")), 1000, 3000);
    EXPECT_FALSE(check.run(QStringLiteral("backup.pref"), QStringLiteral("new.pref")));
    EXPECT_FALSE(check.lastError().isEmpty());
}

TEST_F(BackupCheckProcess, TheCheckGetsItsModeAndBothFiles)
{
    const QString said = QDir(m_dir.path()).filePath(QStringLiteral("arguments"));
    BackupCheck check(script(QStringLiteral("echo"), "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\""), 1000,
                      3000);
    ASSERT_TRUE(check.run(QStringLiteral("/a b/backup.pref"), QStringLiteral("/c/.new")));
    QFile file(said);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("--check-backup\n/a b/backup.pref\n/c/.new\n"));
}

// A key that SQLCipher takes as it is, without deriving it from a passphrase, so that a test can compute the
// HMAC of a page it changes.
const QByteArray rawKey = QByteArray(32, '\x5a');

// The key given as a passphrase, in the form that SQLCipher takes as a raw key.
Passphrase rawKeyText()
{
    return Passphrase("x'" + rawKey.toHex() + "'");
}

// Sets the page count in the header of an encrypted file, as a crafted file may. SQLCipher 3 keeps a page as its
// encrypted bytes (after the 16-byte salt on page 1), then the IV of its AES-CBC encryption, then an HMAC-SHA1 over
// both and the page number. The count is in the first encrypted block, which the IV is XORed into: changing the IV
// changes the count, and the HMAC is made anew.
void claimPages(const QString& path, quint32 oldCount, quint32 newCount)
{
    constexpr int saltBytes = 16;
    constexpr int ivAt = 1024 - 48;
    constexpr int ivBytes = 16;
    constexpr int countInBlock = 28 - saltBytes;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray page = file.read(1024);
    ASSERT_EQ(page.size(), 1024);
    const quint32 flip = oldCount ^ newCount;
    for (int i = 0; i < 4; ++i)
        page[ivAt + countInBlock + i] = static_cast<char>(page[ivAt + countInBlock + i] ^ (flip >> (24 - 8 * i)));
    QByteArray macSalt = page.left(saltBytes);
    for (char& c : macSalt)
        c = static_cast<char>(c ^ 0x3a);
    const QByteArray macKey = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, rawKey, macSalt, 2, 32);
    const QByteArray pageNumber("\x01\x00\x00\x00", 4);
    const QByteArray mac = QMessageAuthenticationCode::hash(
        page.mid(saltBytes, ivAt + ivBytes - saltBytes) + pageNumber, macKey, QCryptographicHash::Sha1);
    page.replace(ivAt + ivBytes, mac.size(), mac);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(page), page.size());
}

TEST(BackupCheckOfAFile, AFileThatClaimsFarMorePagesThanItHoldsIsRefusedBeforeItsPagesAreChecked)
{
    const QTemporaryDir folder;
    const QString backup = QDir(folder.path()).filePath(QStringLiteral("backup.pref"));
    quint32 held = 0;
    {
        Database db(backup, rawKeyText());
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(DatabaseSchema::create(db, QStringLiteral("All Contacts"), VersionText()));
        const std::optional<RecordSet> pages = db.select(QStringLiteral("PRAGMA page_count"));
        ASSERT_TRUE(pages.has_value());
        held = pages->Field(0, 0).toUInt();
    }
    // The database library of this version takes a count this large for true (one up to 2^31 - 1 it compares
    // with the file's size), and its check of the pages would first allocate and clear half a gigabyte.
    constexpr quint32 claimed = 0xFF000000;
    claimPages(backup, held, claimed);
    const QString built = QDir(folder.path()).filePath(QStringLiteral("built.pref"));
    QFile empty(built);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    const std::optional<QString> refusal = BackupCheck::copyChecked(backup, built, rawKeyText());
    EXPECT_EQ(refusal, QStringLiteral("the backup claims %1 pages but holds %2").arg(claimed).arg(held));
    // With its true count the file is taken.
    claimPages(backup, claimed, held);
    EXPECT_EQ(BackupCheck::copyChecked(backup, built, rawKeyText()), std::nullopt);
}

} // namespace
