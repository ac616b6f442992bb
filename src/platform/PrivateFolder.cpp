/*
 * Makes and checks folders through POSIX calls, so that a new folder has its narrow mode from the
 * start. create() works through missing parents, while ensure() makes one level only and leaves
 * the final verdict to isPrivate().
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t ownerOnly = S_IRWXU;

bool makeOne(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), ownerOnly) == 0)
        return true;
    // Another process may have made the folder since the caller looked; that counts as success, a
    // file of that name does not.
    return errno == EEXIST && QFileInfo(path).isDir();
}

} // namespace

namespace PrivateFolder {

bool create(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).path();
    // The root is its own parent, which ends the recursion. With only /a present, /a/b/c makes
    // /a/b first, then /a/b/c.
    if (parent != absolute && !create(parent))
        return false;
    return makeOne(absolute);
}

bool isPrivate(const QString& path)
{
    struct stat status
    {
    };
    // lstat looks at a symbolic link itself, so a link to a folder fails the S_ISDIR test.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool ensure(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), ownerOnly) != 0 && errno != EEXIST)
        return false;
    struct stat status
    {
    };
    // Type and owner are checked before chmod, which would follow a symbolic link.
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(name.constData(), ownerOnly) != 0)
        return false;
    return isPrivate(path);
}

} // namespace PrivateFolder
