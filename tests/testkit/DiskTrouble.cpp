/*
 * Makes writing fail for real, through the operating system, for as long as an object lives. One
 * class takes write permission from a folder and, for the superuser, also the capabilities that
 * override it; the other limits the size of files. Both change state of the running thread or
 * process, so the destructors must put it back before other tests write.
 */
#include "testkit/DiskTrouble.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Both capabilities have numbers below 32, so their bits belong in the first of the two data
// words.
constexpr unsigned int overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Version 3 of the interface fills two structures, which the array type enforces. Process 0 means
// the calling thread, so dropping and restoring must happen on the same one.
bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

void setModes(const QString& folder, mode_t folderMode, mode_t fileMode)
{
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        ::chmod(QFile::encodeName(QDir(folder).filePath(name)).constData(), fileMode);
    ::chmod(QFile::encodeName(folder).constData(), folderMode);
}

// Whether a new file can be made in the folder.
bool canCreate(const QString& folder)
{
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".kvelta-probe")));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(QString folder) : m_folder(std::move(folder))
{
    // The folder can still be listed and entered and its files read, but nothing can be created,
    // deleted or written.
    setModes(m_folder, 0500, 0400);
    if (::geteuid() == 0) {
        __user_cap_data_struct data[2]{};
        if (!capabilities(data, false)) {
            m_why = QStringLiteral("the capabilities of the superuser cannot be read");
        } else {
            // Only the effective set is reduced. The permitted set keeps both bits, which is what
            // allows restore() to raise them again.
            m_effective = {data[0].effective, data[1].effective};
            data[0].effective &= ~overrides;
            m_capabilitiesDropped = capabilities(data, true);
            if (!m_capabilitiesDropped)
                m_why = QStringLiteral("the superuser cannot give up CAP_DAC_OVERRIDE here");
        }
    }
    // An empty m_why thus means that the folder was tried and refused a new file.
    if (m_why.isEmpty() && canCreate(m_folder))
        m_why = QStringLiteral("a folder without write permission still takes new files here");
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    restore();
}

void ReadOnlyFolder::restore()
{
    // The flag lets restore() be called early and again by the destructor: the capabilities are
    // put back once, and setting the modes twice is harmless.
    if (m_capabilitiesDropped) {
        __user_cap_data_struct data[2]{};
        if (capabilities(data, false)) {
            data[0].effective = m_effective[0];
            data[1].effective = m_effective[1];
            static_cast<void>(capabilities(data, true));
        }
        m_capabilitiesDropped = false;
    }
    setModes(m_folder, 0700, 0600);
}

FullDisk::FullDisk()
{
    // By default this signal ends the process; ignored, it lets the write fail with EFBIG instead.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::getrlimit(RLIMIT_FSIZE, &m_old) != 0)
        return;
    rlimit tight = m_old;
    // The limit is in bytes, so a write at offset 1 or beyond fails. The hard limit stays, so the
    // soft one can be raised again.
    tight.rlim_cur = 1;
    m_full = ::setrlimit(RLIMIT_FSIZE, &tight) == 0;
}

FullDisk::~FullDisk()
{
    // The limit goes first: with the old handler back, a write over it could end the process.
    if (m_full)
        ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
