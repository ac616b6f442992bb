#pragma once

#include <QString>

#include <array>
#include <csignal>
#include <memory>

#include <sys/resource.h>

// A folder on a read-only file system, or a full disk, for as long as the object lives, without mounting
// anything.

// Takes the write permission from a folder and its files (0500, 0400). The superuser writes anyway, by the
// capability CAP_DAC_OVERRIDE: this thread gives it up meanwhile (it can take it back, as it stays permitted).
// isReadOnly() says whether a new file in the folder is really refused; why() says why not.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    [[nodiscard]] bool isReadOnly() const { return m_why.isEmpty(); }
    [[nodiscard]] const QString& why() const { return m_why; }

private:
    void restore();

    QString m_folder;
    QString m_why;
    bool m_capabilitiesDropped = false;
    std::array<unsigned int, 2> m_effective{};
};

// No file of this process may grow past a few bytes, as on a full disk: a write fails and leaves the file as it
// was (RLIMIT_FSIZE, with the signal that would end the process ignored).
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    [[nodiscard]] bool isFull() const { return m_full; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_full = false;
};
