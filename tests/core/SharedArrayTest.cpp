#include "core/SharedArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

std::vector<int> valuesOf(const SharedArray<int>& list)
{
    return {list.constData(), list.constData() + list.size()};
}

SharedArray<int> counted(int count)
{
    SharedArray<int> list;
    for (int i = 0; i < count; ++i)
        list.push_back(i);
    return list;
}

// What a change does to the values 0 to 9.
struct Change
{
    const char* name;
    std::function<void(SharedArray<int>&)> change;
    std::vector<int> expected;
};

const std::vector<Change>& changes()
{
    static const std::vector<Change> cases = {
        {"insert at the front", [](SharedArray<int>& l) { l.insert(0, 42); }, {42, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"insert in the middle", [](SharedArray<int>& l) { l.insert(5, 42); }, {0, 1, 2, 3, 4, 42, 5, 6, 7, 8, 9}},
        {"insert at the end", [](SharedArray<int>& l) { l.insert(10, 42); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42}},
        {"remove the first", [](SharedArray<int>& l) { l.remove(0); }, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"remove in the middle", [](SharedArray<int>& l) { l.remove(4); }, {0, 1, 2, 3, 5, 6, 7, 8, 9}},
        {"remove the last", [](SharedArray<int>& l) { l.remove(9); }, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"append", [](SharedArray<int>& l) { l.push_back(42); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42}},
        {"append its own value", [](SharedArray<int>& l) { l.push_back(l.at(3)); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3}},
        {"write one value", [](SharedArray<int>& l) { l[2] = 42; }, {0, 1, 42, 3, 4, 5, 6, 7, 8, 9}},
        {"extend", [](SharedArray<int>& l) { *l.extend(1) = 42; }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42}},
    };
    return cases;
}

TEST(SharedArraySharing, AChangedCopyLeavesTheOtherAsItWas)
{
    const std::vector<int> ten = valuesOf(counted(10));
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.name);
        // The copy changed, then the original changed: each time the other keeps its values.
        const SharedArray<int> original = counted(10);
        SharedArray<int> copy = original;
        c.change(copy);
        EXPECT_EQ(valuesOf(copy), c.expected);
        EXPECT_EQ(valuesOf(original), ten);

        SharedArray<int> changed = counted(10);
        const SharedArray<int> kept = changed;
        c.change(changed);
        EXPECT_EQ(valuesOf(changed), c.expected);
        EXPECT_EQ(valuesOf(kept), ten);
    }
}

TEST(SharedArraySharing, ACopyMadeAfterAChangeSharesTheChange)
{
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.name);
        SharedArray<int> list = counted(10);
        c.change(list);
        SharedArray<int> copy = list;
        EXPECT_EQ(copy.constData(), list.constData());
        // And a second change to either one is its own again.
        copy.insert(0, -1);
        list.remove(0);
        EXPECT_EQ(copy.at(0), -1);
        EXPECT_EQ(static_cast<size_t>(copy.size()), c.expected.size() + 1);
        EXPECT_EQ(static_cast<size_t>(list.size()), c.expected.size() - 1);
    }
}

// A list that becomes its own keeps the room of the one it shared, whatever its size, rather than growing as if
// values were added.
TEST(SharedArraySharing, ACopyMadeItsOwnKeepsItsCapacity)
{
    for (const int count : {10, 17, 1000, 65536, 200000}) {
        SCOPED_TRACE(count);
        const SharedArray<int> original = counted(count);
        for (const Change& c : changes()) {
            if (c.expected.size() > 10)
                continue;
            SCOPED_TRACE(c.name);
            SharedArray<int> copy = original;
            c.change(copy);
            EXPECT_NE(copy.constData(), original.constData());
            EXPECT_LE(copy.capacity(), original.capacity());
            EXPECT_GE(copy.capacity(), copy.size());
        }
        // Made its own for a sort or by reserve: the same.
        SharedArray<int> sorted = original;
        static_cast<void>(sorted.data());
        EXPECT_LE(sorted.capacity(), original.capacity());
        SharedArray<int> reserved = original;
        reserved.reserve(count);
        EXPECT_LE(reserved.capacity(), original.capacity());
        EXPECT_EQ(valuesOf(reserved), valuesOf(original));
    }
}

// A list of hugeFrom bytes and more takes whole huge pages, a shorter one only what it holds.
TEST(SharedArrayGrowth, WholeHugePagesFromTheThresholdItsOwnerGives)
{
    constexpr qsizetype huge = static_cast<qsizetype>(LargeBlock::hugePageBytes);
    struct Case
    {
        const char* name;
        std::size_t hugeFrom;
        qsizetype bytes;
        qsizetype capacity;
    };
    const Case cases[] = {
        {"below the default", SharedArray<char>::defaultHugeFrom, 100000, 100000},
        {"at the default", SharedArray<char>::defaultHugeFrom, 256 << 10, huge},
        {"past a huge page", SharedArray<char>::defaultHugeFrom, huge + 1, 2 * huge},
        {"past a huge page, below its owner's threshold", std::size_t(4) << 20, 3 << 20, 3 << 20},
        {"at its owner's threshold", std::size_t(4) << 20, 4 << 20, 4 << 20},
        {"past its owner's threshold", std::size_t(4) << 20, (4 << 20) + 1, 3 * huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedArray<char> list(c.hugeFrom);
        list.reserve(c.bytes);
        EXPECT_EQ(list.capacity(), c.capacity);
        // A copy carries its owner's threshold.
        SharedArray<char> copy = list;
        copy.reserve(c.bytes);
        EXPECT_EQ(copy.capacity(), c.capacity);
    }
}

TEST(SharedArrayGrowth, ValuesAndCopiesSurviveGrowingOntoHugePages)
{
    // Eight-byte values from a few to 3 MB: the list moves to huge pages at 256 KB and grows there.
    SharedArray<std::uint64_t> list;
    std::vector<SharedArray<std::uint64_t>> copies;
    const qsizetype count = (qsizetype(3) << 20) / 8;
    for (qsizetype i = 0; i < count; ++i) {
        if (i == list.capacity())
            copies.push_back(list);
        list.push_back(static_cast<std::uint64_t>(i) * 3);
    }
    ASSERT_EQ(list.size(), count);
    EXPECT_EQ(static_cast<std::size_t>(list.capacity()) * 8 % LargeBlock::hugePageBytes, 0u);
    for (qsizetype i = 0; i < count; ++i)
        ASSERT_EQ(list.at(i), static_cast<std::uint64_t>(i) * 3) << i;
    ASSERT_GT(copies.size(), 10u);
    for (const SharedArray<std::uint64_t>& copy : copies) {
        for (qsizetype i = 0; i < copy.size(); ++i)
            ASSERT_EQ(copy.at(i), static_cast<std::uint64_t>(i) * 3) << copy.size() << ' ' << i;
    }
    // Removing from the grown list leaves the copies as they were.
    list.remove(0);
    EXPECT_EQ(list.at(0), 3u);
    EXPECT_EQ(copies.back().at(0), 0u);
}

} // namespace
