/*
 * Checks how the processor's name, the memory sizes and the system's name are obtained. The static
 * parsers get literal text in the format of /proc/cpuinfo and /proc/meminfo. The ProcFolder tests
 * write such files to a temporary folder and hand its path to the constructor, so their results do
 * not depend on the machine. The last two tests look at the running system, where only uname's
 * output and rough bounds can be expected.
 */
#include "platform/ProcSystemInformation.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SystemInformationCpu, TheFirstProcessorsName)
{
    // In the x86 row the first of two model names wins and its double space shrinks to one. Where
    // there is no model name, Hardware is preferred to Model, and the lower-case "processor"
    // number is not taken for a name.
    const struct
    {
        const char* name;
        QByteArray cpuinfo;
        const char* brand;
    } cases[] = {
        {"x86",
         "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM)  i5-8250U CPU @ 1.60GHz\n"
         "\nprocessor\t: 1\nmodel name\t: Other\n",
         "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz"},
        {"ARM with hardware line", "processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\nModel\t: Pi 4\n",
         "BCM2835"},
        {"old ARM", "Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\n", "ARMv7 Processor rev 4 (v7l)"},
        {"MIPS", "system type\t\t: MT7621\ncpu model\t\t: MIPS 1004Kc V2.15\n", "MIPS 1004Kc V2.15"},
        {"none", "processor\t: 0\nflags\t: fpu\n", ""},
        {"empty model name", "model name\t:\n", ""},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcSystemInformation::cpuBrand(c.cpuinfo), QString::fromUtf8(c.brand));
    }
}

TEST(SystemInformationMemory, FieldsInMebibytes)
{
    const QByteArray meminfo = "MemTotal:       16318480 kB\nMemFree:         1048576 kB\n"
                               "MemAvailable:    9342464 kB\nHugePages_Total:       0\n";
    const struct
    {
        const char* field;
        // The file counts in kB, so 16318480 / 1024 gives 15936.015625. "Mem" begins three of the
        // names but equals none, so it gives 0 like the absent SwapTotal.
        double mib;
    } cases[] = {
        {"MemTotal", 15936.015625}, {"MemFree", 1024.0}, {"MemAvailable", 9123.5},
        {"HugePages_Total", 0.0},   {"SwapTotal", 0.0},  {"Mem", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_DOUBLE_EQ(ProcSystemInformation::memoryMiB(meminfo, c.field), c.mib);
    }
}

class ProcFolder : public ::testing::Test
{
protected:
    void write(const char* name, const QByteArray& content)
    {
        QFile file(m_folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Made anew for each test, so a test that writes nothing finds an empty folder.
    QTemporaryDir m_folder;
};

TEST_F(ProcFolder, ReadsTheFilesOfTheFolder)
{
    write("cpuinfo", "processor\t: 0\nmodel name\t: Test CPU\n");
    write("meminfo", "MemTotal:        2097152 kB\nMemFree:          524288 kB\nMemAvailable:    1048576 kB\n");
    const ProcSystemInformation system(m_folder.path());
    EXPECT_EQ(system.CPUBrandString(), QStringLiteral("Test CPU"));
    EXPECT_DOUBLE_EQ(system.PhysicalRAM(), 2048.0);
    EXPECT_DOUBLE_EQ(system.AvailableRAM(), 1024.0);
    EXPECT_FALSE(system.Is64bitWindows());
}

TEST_F(ProcFolder, OlderKernelsGiveTheFreeMemory)
{
    write("meminfo", "MemTotal:        2097152 kB\nMemFree:          524288 kB\n");
    // With no MemAvailable line the value comes from MemFree: 524288 / 1024 = 512.
    EXPECT_DOUBLE_EQ(ProcSystemInformation(m_folder.path()).AvailableRAM(), 512.0);
}

TEST_F(ProcFolder, MissingFilesGiveEmptyValues)
{
    const ProcSystemInformation system(m_folder.path());
    EXPECT_EQ(system.CPUBrandString(), QString());
    EXPECT_EQ(system.PhysicalRAM(), 0.0);
    EXPECT_EQ(system.AvailableRAM(), 0.0);
}

TEST(SystemInformationOs, NameAndReleaseAsUnameGivesThem)
{
    QProcess uname;
    uname.start(QStringLiteral("uname"), {QStringLiteral("-s"), QStringLiteral("-r")});
    ASSERT_TRUE(uname.waitForFinished(10000));
    EXPECT_EQ(ProcSystemInformation().OSName(), QString::fromLocal8Bit(uname.readAllStandardOutput()).trimmed());
}

TEST(SystemInformationOs, ThisSystemHasMemory)
{
    const ProcSystemInformation system;
    EXPECT_GT(system.PhysicalRAM(), 0.0);
    EXPECT_GT(system.AvailableRAM(), 0.0);
    EXPECT_LE(system.AvailableRAM(), system.PhysicalRAM());
}

} // namespace
