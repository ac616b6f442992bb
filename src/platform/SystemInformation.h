#pragma once

#include <QString>

// The machine the program runs on, as a bug report describes it.
class SystemInformation
{
public:
    virtual ~SystemInformation() = default;

    // The operating system's name and release, "Linux 6.1.0-13-amd64".
    [[nodiscard]] virtual QString OSName() const = 0;
    // Whether the system is a 64-bit Windows; never on this platform.
    [[nodiscard]] virtual bool Is64bitWindows() const = 0;
    // The processor's brand name as the system names it; "" when it does not.
    [[nodiscard]] virtual QString CPUBrandString() const = 0;
    // Installed and free memory in MiB; 0 when unknown.
    [[nodiscard]] virtual double PhysicalRAM() const = 0;
    [[nodiscard]] virtual double AvailableRAM() const = 0;
};
