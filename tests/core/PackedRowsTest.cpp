/*
 * Checks a container that packs the texts of many rows into blocks and tells unset fields from
 * empty ones. The texts of a row are computed from a number, so a test needs only that number to
 * fill a row and later to check it, wherever the row has moved. Copies are made before changes and
 * compared afterwards, because a copy must not see what happens to its source. The tests cover
 * growth, rows without ids, reordering, taking over other rows and visiting.
 */
#include "core/PackedRows.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Three texts a row: the second unset in every third row, empty in every third; a few rows have a text longer
// than any block.
std::array<QByteArray, 3> textsOf(int n)
{
    // The literal is split after \x9f because a hex escape runs on over every hex digit, and the
    // "e" would be taken as one. For n = 2 the texts are "Grüße 2", "14" and "#00492#"; for n = 0
    // the second is null, for n = 1 it is empty but not null. At n = 399, 5399 and so on the third
    // is 3 MiB long.
    return {"Gr\xc3\xbc\xc3\x9f"
            "e " +
                QByteArray::number(n),
            n % 3 == 0 ? QByteArray() : (n % 3 == 1 ? QByteArray("") : QByteArray::number(n * 7)),
            n % 5000 == 399 ? QByteArray(3 << 20, 'x') : QByteArray("#0049") + QByteArray::number(n) + '#'};
}

void append(PackedRows& rows, int n)
{
    const std::array<QByteArray, 3> texts = textsOf(n);
    // The views point into the local array, which ends with this call, so the later checks pass
    // only if the rows took their own copy of the bytes. A default view, with a null data pointer,
    // stands for an unset field.
    rows.append(n, std::array<QByteArrayView, 3>{texts[0], texts[1].isNull() ? QByteArrayView() : texts[1], texts[2]});
}

// The row holds the texts of n, unset told from empty.
::testing::AssertionResult holds(const PackedRows& rows, qsizetype row, int n)
{
    const std::array<QByteArray, 3> texts = textsOf(n);
    if (rows.id(row) != n)
        return ::testing::AssertionFailure() << "row " << row << " has id " << rows.id(row) << ", not " << n;
    for (int field = 0; field < 3; ++field) {
        const QByteArray& text = texts[static_cast<size_t>(field)];
        // Views compare by content, so null equals empty here; the separate isNull comparison
        // tells the two apart.
        if (rows.utf8(row, field) != QByteArrayView(text) || rows.isNull(row, field) != text.isNull())
            return ::testing::AssertionFailure() << "row " << row << " field " << field << " is not that of " << n;
    }
    return ::testing::AssertionSuccess();
}

class PackedRowsGrowing : public testing::TestWithParam<std::size_t>
{
};

// Rows enough for many blocks, on huge pages from the start or only late: every row keeps its texts, and a copy
// made on the way keeps its own while both go on growing.
TEST_P(PackedRowsGrowing, EveryRowKeepsItsTextsAndACopyItsOwn)
{
    PackedRows rows(3, PackedRows::Ids::Kept, GetParam());
    PackedRows half(3, PackedRows::Ids::Kept, GetParam());
    const int count = 30000;
    for (int n = 0; n < count; ++n) {
        append(rows, n);
        // Taken after row 15000 was appended, so the copy holds rows 0 to 15000, which is 15001
        // rows and the reason for the "+ 1" in the counts below.
        if (n == count / 2)
            half = rows;
    }
    for (int n = 0; n < 1000; ++n)
        append(half, count + n);
    // Changes row 0 in the copy only; the loop over rows below still expects the original texts
    // there, while the loop over the copy starts at row 1.
    half.replace(0, std::array<QByteArrayView, 3>{QByteArrayView(), "neu", ""});
    ASSERT_EQ(rows.size(), count);
    for (int n = 0; n < count; ++n)
        ASSERT_TRUE(holds(rows, n, n));
    ASSERT_EQ(half.size(), count / 2 + 1 + 1000);
    EXPECT_TRUE(half.isNull(0, 0));
    EXPECT_EQ(half.utf8(0, 1), QByteArrayView("neu"));
    EXPECT_FALSE(half.isNull(0, 2));
    for (int n = 1; n <= count / 2; ++n)
        ASSERT_TRUE(holds(half, n, n));
    // The rows added to the copy carry the numbers from 30000 on, so row 15001 holds 30000 and the
    // last one, row 16000, holds 30999.
    for (int n = 0; n < 1000; ++n)
        ASSERT_TRUE(holds(half, count / 2 + 1 + n, count + n));
}

INSTANTIATE_TEST_SUITE_P(HugeFrom, PackedRowsGrowing, testing::Values(std::size_t(0), std::size_t(4) << 20));

TEST(PackedRows, RowsWithoutIdsKeepOneTextEach)
{
    PackedRows rows(1, PackedRows::Ids::None, std::size_t(4) << 20);
    rows.append(0, std::array<QByteArrayView, 1>{QByteArrayView("Koch #0172#")});
    rows.append(0, std::array<QByteArrayView, 1>{QByteArrayView("", 0)});
    rows.append(0, std::array<QByteArrayView, 1>{QByteArrayView()});
    // Or written where it lies, from pieces.
    const std::array<qsizetype, 1> length = {6};
    // Appends a row of the given length and hands out its memory to fill: 2 + 4 bytes make up the
    // 6 asked for.
    char* const text = rows.extend(0, length);
    std::memcpy(text, "Ko", 2);
    std::memcpy(text + 2, "ch #", 4);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.utf8(3, 0), QByteArrayView("Koch #"));
    EXPECT_FALSE(rows.isNull(3, 0));
    EXPECT_EQ(rows.utf8(0, 0), QByteArrayView("Koch #0172#"));
    EXPECT_FALSE(rows.isNull(1, 0));
    EXPECT_TRUE(rows.utf8(1, 0).isEmpty());
    EXPECT_TRUE(rows.isNull(2, 0));
    EXPECT_TRUE(rows.utf8(2, 0).isEmpty());
}

TEST(PackedRows, PickedReorderedInsertedAndRemovedRowsKeepTheirTexts)
{
    PackedRows rows(3, PackedRows::Ids::Kept, 0);
    for (int n = 0; n < 10; ++n)
        append(rows, n);
    const PackedRows before = rows;

    std::vector<std::uint32_t> from = {9, 8, 7, 6, 5, 0, 1, 2, 4, 3};
    // Copied before reorder is given the vector itself, so the check does not depend on what the
    // vector holds afterwards. Each entry names the old row that moves to that place: old row 9
    // comes first.
    const std::vector<int> order(from.begin(), from.end());
    // Picked before the reordering, so the numbers mean the original rows; one row may be picked
    // twice.
    const PackedRows picked = rows.picked(std::vector<std::uint32_t>{3, 1, 1});
    rows.reorder(from);
    for (int row = 0; row < 10; ++row)
        ASSERT_TRUE(holds(rows, row, order[static_cast<size_t>(row)]));
    ASSERT_EQ(picked.size(), 3);
    EXPECT_TRUE(holds(picked, 0, 3));
    EXPECT_TRUE(holds(picked, 1, 1));
    EXPECT_TRUE(holds(picked, 2, 1));

    rows.remove(0);
    // After the removal the order is 8, 7, 6, 5, 0, 1, 2, 4, 3. The new row goes in front of 0,
    // which moves from row 4 to row 5.
    rows.insert(4, 11, std::array<QByteArrayView, 3>{"Neu", QByteArrayView(), ""});
    EXPECT_EQ(rows.size(), 10);
    EXPECT_TRUE(holds(rows, 0, 8));
    EXPECT_EQ(rows.id(4), 11);
    EXPECT_EQ(rows.utf8(4, 0), QByteArrayView("Neu"));
    EXPECT_TRUE(rows.isNull(4, 1));
    EXPECT_TRUE(holds(rows, 5, 0));
    for (int row = 0; row < 10; ++row)
        ASSERT_TRUE(holds(before, row, row));
}

TEST(PackedRows, RowsAppendedFromOthersTakeTheirBlocks)
{
    PackedRows all(3, PackedRows::Ids::Kept, 0);
    PackedRows more(3, PackedRows::Ids::Kept, 0);
    for (int n = 0; n < 5; ++n) {
        append(all, n);
        append(more, 5 + n);
    }
    const PackedRows kept = more;
    // The same five rows are added twice, first from a temporary copy and then by moving, so rows
    // 5 to 9 and 10 to 14 both hold the numbers 5 to 9.
    all.appendAll(PackedRows(more));
    all.appendAll(std::move(more));
    EXPECT_TRUE(more.empty());
    // The emptied source must be usable again, and appending to either side must not touch the
    // texts that the copy still holds.
    append(more, 20);
    append(all, 21);
    ASSERT_EQ(all.size(), 16);
    for (int row = 0; row < 10; ++row)
        ASSERT_TRUE(holds(all, row, row));
    for (int row = 10; row < 15; ++row)
        ASSERT_TRUE(holds(all, row, row - 5));
    EXPECT_TRUE(holds(all, 15, 21));
    EXPECT_TRUE(holds(more, 0, 20));
    for (int row = 0; row < 5; ++row)
        ASSERT_TRUE(holds(kept, row, row + 5));
}

TEST(PackedRows, EachRowIsVisitedWithItsTextsAndUnsetFields)
{
    PackedRows rows(3, PackedRows::Ids::Kept, 0);
    for (int n = 0; n < 1000; ++n)
        append(rows, n);
    int visited = 0;
    const bool all =
        rows.forEach<3>([&](qsizetype row, const std::array<QByteArrayView, 3>& texts, std::uint32_t nulls) {
            const std::array<QByteArray, 3> expected = textsOf(static_cast<int>(row));
            EXPECT_EQ(texts[1], QByteArrayView(expected[1])) << row;
            EXPECT_EQ(texts[2], QByteArrayView(expected[2])) << row;
            // Bit 1 stands for field 1, the only one that can be unset here, so the mask is 2 or
            // 0.
            EXPECT_EQ(nulls, expected[1].isNull() ? 2u : 0u) << row;
            // Returning false ends the walk: the 500th call does so, and forEach reports the early
            // end by returning false itself. Row 399 with its long text is among those visited.
            return ++visited < 500;
        });
    EXPECT_FALSE(all);
    EXPECT_EQ(visited, 500);
}

} // namespace
