#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <sys/utsname.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t mb = std::size_t(1) << 20;

// One mapping of this process that overlaps a block, as /proc/self/smaps describes it.
struct Mapping
{
    std::size_t bytes = 0;
    std::size_t residentBytes = 0;
    // Whether it asks for huge pages (MADV_HUGEPAGE): its first write may wait for the kernel to compact memory.
    bool asksForHugePages = false;
};

std::vector<Mapping> mappingsOf(const LargeBlock& block)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto first = reinterpret_cast<std::uintptr_t>(block.data());
    const std::uintptr_t end = first + block.size();
    std::vector<Mapping> found;
    bool inBlock = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        unsigned long long from = 0;
        unsigned long long to = 0;
        if (std::sscanf(line.constData(), "%llx-%llx ", &from, &to) == 2 && line.contains(' ')) {
            inBlock = from < end && to > first;
            if (inBlock)
                found.emplace_back();
            continue;
        }
        if (!inBlock)
            continue;
        unsigned long long kb = 0;
        if (std::sscanf(line.constData(), "Size: %llu kB", &kb) == 1)
            found.back().bytes = kb * 1024;
        else if (std::sscanf(line.constData(), "Rss: %llu kB", &kb) == 1)
            found.back().residentBytes = kb * 1024;
        else if (line.startsWith("VmFlags:"))
            found.back().asksForHugePages = line.split(' ').contains("hg");
    }
    return found;
}

// Whether this machine gives huge pages to memory that asks for them, and handles a fault holding the lock of the
// faulting mapping only (Linux 6.4 on): where it does, the blocks of the first thread take huge pages made ready.
bool readyHugePagesOffered()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    utsname system{};
    int major = 0;
    int minor = 0;
    return setting.open(QIODevice::ReadOnly) && !setting.readAll().contains("[never]") && uname(&system) == 0 &&
           std::sscanf(system.release, "%d.%d", &major, &minor) == 2 && (major > 6 || (major == 6 && minor >= 4));
}

// Whether every part of the block that asks for huge pages has been written to before: none waits for compaction
// at a first write in this thread.
bool noFirstWriteAsksForHugePages(const LargeBlock& block)
{
    for (const Mapping& mapping : mappingsOf(block)) {
        if (mapping.asksForHugePages && mapping.residentBytes < mapping.bytes)
            return false;
    }
    return true;
}

void fill(char* data, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        data[i] = static_cast<char>(i * 31 % 251);
}

bool holds(const char* data, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i) {
        if (data[i] != static_cast<char>(i * 31 % 251))
            return false;
    }
    return true;
}

TEST(LargeBlockGrowing, ABlockOnHugePagesGrowsKeepingWhatItHolds)
{
    LargeBlock block(3 * mb);
    ASSERT_NE(block.data(), nullptr);
    EXPECT_TRUE(block.isMapped());
    ASSERT_GE(block.size(), 3 * mb);
    std::size_t filled = block.size();
    fill(block.data(), 0, filled);
    // Grown twice, the second time far beyond the first: each time the old bytes stay and the new ones are there.
    for (const std::size_t wanted : {5 * mb, 40 * mb}) {
        ASSERT_TRUE(block.grow(wanted));
        ASSERT_GE(block.size(), wanted);
        EXPECT_TRUE(holds(block.data(), 0, filled));
        fill(block.data(), filled, block.size());
        filled = block.size();
    }
    EXPECT_TRUE(holds(block.data(), 0, filled));
    // Asking for less than it has changes nothing.
    const char* const before = block.data();
    EXPECT_TRUE(block.grow(mb));
    EXPECT_EQ(block.data(), before);
    EXPECT_EQ(block.size(), filled);
}

TEST(LargeBlockGrowing, ABlockOfTheHeapGrowsThereKeepingWhatItHolds)
{
    for (const LargeBlock::Pages pages : {LargeBlock::Pages::Ordinary, LargeBlock::Pages::Huge}) {
        // A small block lies on ordinary pages whatever was asked for, and stays on them as it grows.
        LargeBlock block(64 * 1024, pages);
        ASSERT_NE(block.data(), nullptr);
        EXPECT_FALSE(block.isMapped());
        fill(block.data(), 0, block.size());
        ASSERT_TRUE(block.grow(std::size_t(4) << 20));
        EXPECT_FALSE(block.isMapped());
        EXPECT_EQ(block.size(), std::size_t(4) << 20);
        EXPECT_TRUE(holds(block.data(), 0, 64 * 1024));
        fill(block.data(), 64 * 1024, block.size());
        EXPECT_TRUE(holds(block.data(), 0, block.size()));
    }
}

TEST(LargeBlockGrowing, AMovedBlockLeavesNothingBehind)
{
    LargeBlock block(std::size_t(4) << 20);
    ASSERT_TRUE(block.grow(std::size_t(8) << 20));
    LargeBlock taken = std::move(block);
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(block.size(), 0u);
    EXPECT_FALSE(block.isMapped());
    ASSERT_NE(taken.data(), nullptr);
    taken.data()[taken.size() - 1] = 'x';
    EXPECT_EQ(taken.data()[taken.size() - 1], 'x');
}

// The tests run on the process's first thread, as the windows do: no block of it asks for huge pages that it would
// write to first, neither when made nor when grown, whether or not huge pages were ready.
TEST(LargeBlockPages, TheFirstThreadNeverWritesFirstToAHugePage)
{
    for (const std::size_t bytes : {2 * mb, 8 * mb, 20 * mb}) {
        SCOPED_TRACE(bytes);
        LargeBlock block(bytes);
        ASSERT_NE(block.data(), nullptr);
        EXPECT_TRUE(noFirstWriteAsksForHugePages(block));
        fill(block.data(), 0, block.size());
        const std::size_t filled = block.size();
        ASSERT_TRUE(block.grow(2 * bytes));
        EXPECT_TRUE(noFirstWriteAsksForHugePages(block));
        EXPECT_TRUE(holds(block.data(), 0, filled));
    }
}

// After a first block has asked, the next ones of the first thread lie on huge pages that another thread has
// written to, as far as they are ready.
TEST(LargeBlockPages, TheFirstThreadTakesHugePagesMadeReady)
{
    if (!readyHugePagesOffered())
        GTEST_SKIP() << "this machine gives no huge pages to memory that asks, or locks the whole address space at a "
                        "fault";
    const LargeBlock first(2 * mb);
    ASSERT_NE(first.data(), nullptr);
    const auto onReadyPages = [] {
        const LargeBlock block(4 * mb);
        const std::vector<Mapping> mappings = mappingsOf(block);
        return !mappings.empty() && mappings.front().asksForHugePages &&
               mappings.front().residentBytes == mappings.front().bytes && noFirstWriteAsksForHugePages(block);
    };
    EXPECT_TRUE(QTest::qWaitFor(onReadyPages, 10000));
}

// Another thread may wait for the kernel: its blocks ask for huge pages, to be taken as they are written.
TEST(LargeBlockPages, AnotherThreadsBlockAsksForHugePages)
{
    if (!readyHugePagesOffered())
        GTEST_SKIP() << "this machine gives no huge pages to memory that asks for them";
    std::vector<Mapping> mappings;
    std::thread([&mappings] {
        const LargeBlock block(4 * mb);
        mappings = mappingsOf(block);
    }).join();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_TRUE(mappings.front().asksForHugePages);
    EXPECT_EQ(mappings.front().residentBytes, 0u);
}

} // namespace
