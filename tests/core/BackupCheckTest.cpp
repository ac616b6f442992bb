#include "core/BackupCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

} // namespace
