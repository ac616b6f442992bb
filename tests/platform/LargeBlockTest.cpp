#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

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
    constexpr std::size_t mb = std::size_t(1) << 20;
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

} // namespace
