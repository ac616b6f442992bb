/*
 * Answers each query from the kernel's own sources without keeping anything between calls. The
 * getters fetch a whole proc file through read() and pass the text to the static parsers, which
 * need no file and can be called on any text. A file that cannot be opened arrives there as empty
 * text, so the getters then give an empty name or 0.
 */
#include "platform/ProcSystemInformation.h"

#include <QDir>
#include <QFile>

#include <sys/utsname.h>

#include <utility>

ProcSystemInformation::ProcSystemInformation(QString procFolder) : m_procFolder(std::move(procFolder)) {}

ProcSystemInformation::~ProcSystemInformation() = default;

QString ProcSystemInformation::OSName() const
{
    utsname names{};
    // On success the result joins system name and release with a space, such as "Linux 6.1.0"; on
    // failure it is empty.
    if (uname(&names) != 0)
        return {};
    return QString::fromLocal8Bit(names.sysname) + QLatin1Char(' ') + QString::fromLocal8Bit(names.release);
}

bool ProcSystemInformation::Is64bitWindows() const
{
    return false;
}

QString ProcSystemInformation::CPUBrandString() const
{
    return cpuBrand(read("cpuinfo"));
}

double ProcSystemInformation::PhysicalRAM() const
{
    return memoryMiB(read("meminfo"), "MemTotal");
}

double ProcSystemInformation::AvailableRAM() const
{
    const QByteArray meminfo = read("meminfo");
    // Kernels before 3.14 know only the free memory, which leaves out the caches they would give up.
    if (meminfo.contains("\nMemAvailable:") || meminfo.startsWith("MemAvailable:"))
        return memoryMiB(meminfo, "MemAvailable");
    return memoryMiB(meminfo, "MemFree");
}

QString ProcSystemInformation::cpuBrand(const QByteArray& cpuinfo)
{
    const QList<QByteArray> lines = cpuinfo.split('\n');
    // The keys form the outer loop, so their order decides, not that of the lines: a "model name"
    // further down still wins over a "Processor" at the top.
    for (const char* key : {"model name", "Hardware", "cpu model", "Processor"}) {
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0 || line.left(colon).trimmed() != key)
                continue;
            const QByteArray value = line.mid(colon + 1).simplified();
            // An empty value does not end the search; later lines and then the remaining keys get
            // their turn.
            if (!value.isEmpty())
                return QString::fromUtf8(value);
        }
    }
    return {};
}

double ProcSystemInformation::memoryMiB(const QByteArray& meminfo, const QByteArray& field)
{
    for (const QByteArray& line : meminfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon) != field)
            continue;
        // simplified() folds the padding, so "MemTotal:   16384000 kB" gives the parts "16384000"
        // and "kB", and 16384000 / 1024 returns 16000.0.
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        // The first line with the field decides: another unit or a missing one gives 0 without
        // looking further.
        if (parts.size() != 2 || parts[1] != "kB")
            return 0.0;
        bool ok = false;
        const qulonglong kibibytes = parts[0].toULongLong(&ok);
        return ok ? static_cast<double>(kibibytes) / 1024.0 : 0.0;
    }
    return 0.0;
}

QByteArray ProcSystemInformation::read(const char* name) const
{
    // Files in proc report a size of 0: read until the end, not by the size.
    QFile file(QDir(m_procFolder).filePath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
