#pragma once

#include "platform/SystemInformation.h"

// Fixed system information, so that a report's text is known in advance; a test may change each value.
class FakeSystemInformation : public SystemInformation
{
public:
    FakeSystemInformation() = default;
    ~FakeSystemInformation() override;

    [[nodiscard]] QString OSName() const override { return osName; }
    [[nodiscard]] bool Is64bitWindows() const override { return is64bitWindows; }
    [[nodiscard]] QString CPUBrandString() const override { return cpuBrand; }
    [[nodiscard]] double PhysicalRAM() const override { return physicalRam; }
    [[nodiscard]] double AvailableRAM() const override { return availableRam; }

    QString osName = QStringLiteral("Linux 6.1.0-28-amd64");
    bool is64bitWindows = false;
    QString cpuBrand = QStringLiteral("Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz");
    double physicalRam = 15936.015625;
    double availableRam = 9123.5;
};
