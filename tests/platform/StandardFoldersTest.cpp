/*
 * Asks for the preferences folder with XDG_CONFIG_HOME pointing below a temporary root, then
 * compares the permission bits of the folders made on the way with those of the root.
 */
#include "platform/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

mode_t modeOf(const QString& path)
{
    // lstat reports on the path itself, so a symbolic link would not pass for the folder it points
    // to.
    struct stat status
    {
    };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    // The file type bits are masked off, which leaves a value comparable with 0700.
    return status.st_mode & 07777;
}

TEST(PreferencesFolder, FoldersMadeForTheDatabaseAreTheUsersAlone)
{
    QTemporaryDir root;
    // QTemporaryDir makes its root 0700, so without 0755 here the last check could not tell an
    // untouched folder from a tightened one.
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    const QString config = QDir(root.path()).filePath(QStringLiteral("home/.config"));
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString preferences = StandardFolders().preferences();
    qputenv("XDG_CONFIG_HOME", old);

    EXPECT_EQ(preferences, config);
    EXPECT_EQ(modeOf(config), 0700u);
    EXPECT_EQ(modeOf(QDir(root.path()).filePath(QStringLiteral("home"))), 0700u);
    // A folder that was there already is left as it is.
    EXPECT_EQ(modeOf(root.path()), 0755u);
}

} // namespace
