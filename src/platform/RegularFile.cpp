/*
 * Opens a path first and judges the open descriptor afterwards, so the type checked belongs to the
 * very object that will be read. The other functions ask about the path alone, and their answer
 * can be outdated as soon as it is given.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

Opened openForReading(QFile& file, const QString& path)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer; O_NOCTTY keeps a terminal from becoming ours.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Some special files, such as a socket, cannot be opened at all; the path is then asked, to
    // tell them from a missing or unreadable file.
    if (descriptor < 0)
        return isSpecial(path) ? Opened::NotRegular : Opened::Failed;
    struct stat status
    {
    };
    // A folder can be opened read-only, so it is turned away here, as NotRegular.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return Opened::NotRegular;
    }
    // A regular file is read the usual way.
    const int flags = ::fcntl(descriptor, F_GETFL);
    // AutoCloseHandle gives the descriptor to file, which closes it from then on.
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return Opened::Failed;
    }
    return Opened::Yes;
}

bool isSpecial(const QString& path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    // A folder is neither special nor regular: both this and isRegular() return false for it.
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

bool isRegular(const QString& path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QString notRegularText(const QString& path)
{
    return QStringLiteral("„%1“ ist keine gewöhnliche Datei.").arg(QFileInfo(path).fileName());
}

} // namespace RegularFile
