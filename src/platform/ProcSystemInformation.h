#pragma once

#include "platform/SystemInformation.h"

#include <QByteArray>
#include <QString>

// Reads the system information from the kernel: the name and release from uname, the processor from
// cpuinfo and the memory from meminfo in the proc folder. Every value is read anew when asked for.
class ProcSystemInformation : public SystemInformation
{
public:
    // Tests point procFolder at a folder of their own files.
    explicit ProcSystemInformation(QString procFolder = QStringLiteral("/proc"));
    ~ProcSystemInformation() override;

    [[nodiscard]] QString OSName() const override;
    [[nodiscard]] bool Is64bitWindows() const override;
    [[nodiscard]] QString CPUBrandString() const override;
    [[nodiscard]] double PhysicalRAM() const override;
    [[nodiscard]] double AvailableRAM() const override;

    // The first processor's name in a cpuinfo text: "model name", or where the processor has none (as
    // on many ARM systems) "Hardware", "cpu model" or "Processor"; "" when none is there.
    [[nodiscard]] static QString cpuBrand(const QByteArray& cpuinfo);
    // A meminfo field ("MemTotal") in MiB; 0 when it is missing or not in kB.
    [[nodiscard]] static double memoryMiB(const QByteArray& meminfo, const QByteArray& field);

private:
    [[nodiscard]] QByteArray read(const char* name) const;

    QString m_procFolder;
};
