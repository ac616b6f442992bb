/*
 * Checks SentRows, the store of the whole log in memory, without a database. Rows are generated
 * from their number n, appended, and compared with texts generated anew from the same n, so no
 * second copy of the log is needed. The tests cover texts of very different length, moving the
 * store, a large number of rows and changing a status in place. Throughout, an unset text must
 * stay distinct from an empty one.
 */
#include "core/SentRows.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <utility>

namespace {

QByteArray grusse(int n)
{
    // The literal is split before the "e" on purpose: a hex escape takes in every hex digit that
    // follows, so "\x9fe" would be read as one escape.
    return QByteArray("Gr\xc3\xbc\xc3\x9f") + "e\r\xf0\x9f\x98\x80 " + QByteArray::number(n);
}

// The texts of row n: some unset, some empty, every 500th one longer than the first blocks of the rows, and one
// longer than any block.
SentRows::Texts textsOf(int n, QList<QByteArray>& keep)
{
    // The list owns the bytes and the returned views point into it. It must therefore outlive
    // them, and the next call with the same list makes earlier views invalid. QByteArray() stands
    // for unset, QByteArray("") for empty. Row 1000 gets 3 << 20 bytes, 3 MiB; the other multiples
    // of 500, 0 included, get 100000.
    keep = {QByteArray::number(n % 28) + ".03.24",
            n % 5 == 0 ? QByteArray() : QByteArray("08:15"),
            "10",
            "J\xc3\xbcrgen #0049" + QByteArray::number(n) + "#",
            n == 1000      ? QByteArray(3 << 20, 'y')
            : n % 500 == 0 ? QByteArray(100000, 'x')
                           : grusse(n),
            n % 3 == 0 ? QByteArray() : (n % 3 == 1 ? QByteArray("") : QByteArray("102")),
            "m" + QByteArray::number(n),
            QByteArray()};
    SentRows::Texts texts;
    // An unset text becomes a null view, an empty one a view of length 0 that is not null.
    for (int field = 0; field < SentRows::FieldCount; ++field)
        texts[static_cast<size_t>(field)] = keep[field].isNull() ? QByteArrayView() : QByteArrayView(keep[field]);
    return texts;
}

void expectRow(const SentRows& rows, int row, int n)
{
    QList<QByteArray> keep;
    const SentRows::Texts texts = textsOf(n, keep);
    EXPECT_EQ(rows.id(row), n);
    for (int field = 0; field < SentRows::FieldCount; ++field) {
        const auto f = static_cast<SentRows::Field>(field);
        const QByteArray& expected = keep[field];
        EXPECT_EQ(rows.utf8(row, f), QByteArrayView(expected)) << n << ' ' << field;
        EXPECT_EQ(rows.text(row, f), QString::fromUtf8(expected)) << n << ' ' << field;
        // Null and empty views compare equal, so the comparisons above would miss a mix-up of the
        // two; this one finds it.
        EXPECT_EQ(rows.isNull(row, f), texts[static_cast<size_t>(field)].isNull()) << n << ' ' << field;
    }
}

TEST(SentRows, KeepEveryTextOverManyBlocksAndTellUnsetFromEmpty)
{
    SentRows rows;
    EXPECT_TRUE(rows.empty());
    QList<QByteArray> keep;
    // Each round refills keep, so append must have copied the texts by the time it returns.
    for (int n = 0; n < 2000; ++n)
        rows.append(n, textsOf(n, keep));
    ASSERT_EQ(rows.size(), 2000);
    for (int n = 0; n < 2000; ++n)
        expectRow(rows, n, n);
    // By the rule of threes in textsOf, row 0 has no status and row 1 an empty one.
    EXPECT_TRUE(rows.isNull(0, SentMessage::Status));
    EXPECT_FALSE(rows.isNull(1, SentMessage::Status));
    EXPECT_TRUE(rows.utf8(1, SentMessage::Status).isEmpty());

    const SentMessage message = rows.message(5);
    EXPECT_EQ(message.id(), 5);
    EXPECT_EQ(message.receiver(), QStringLiteral("Jürgen #00495#"));
    EXPECT_EQ(message.text(), QStringLiteral("Grüße\r😀 5"));
    EXPECT_EQ(message.status(), QStringLiteral("102"));
    EXPECT_EQ(message.status_time(), QString());

    // Moved rows keep their texts, and the emptied ones take new rows of their own.
    SentRows moved = std::move(rows);
    expectRow(moved, 1999, 1999);
    // A fresh object is assigned first, so that nothing depends on the state a move leaves behind.
    rows = SentRows();
    rows.append(7, textsOf(7, keep));
    expectRow(rows, 0, 7);
    // Row 500 has one of the 100000 byte texts; it must still be there after the other object has
    // taken a new row.
    expectRow(moved, 500, 500);
}

// Far more rows than fit in the first block of entries.
TEST(SentRows, KeepEveryRowOfALongLog)
{
    SentRows rows;
    const int count = 140000;
    for (int n = 0; n < count; ++n) {
        const QByteArray number = QByteArray::number(n);
        // Ids run down from 140000 to 1 while rows count up, so a mix-up of id and row shows. The
        // joined texts are temporaries that end with this statement, one more reason why append
        // has to copy.
        rows.append(count - n, {"01.02.24", "10:00", "1", number, "Hallo " + number, "", "m" + number, ""});
    }
    ASSERT_EQ(rows.size(), count);
    for (int n = 0; n < count; ++n) {
        const QByteArray number = QByteArray::number(n);
        ASSERT_EQ(rows.id(n), count - n) << n;
        ASSERT_EQ(rows.utf8(n, SentMessage::Receiver), QByteArrayView(number)) << n;
        ASSERT_EQ(rows.utf8(n, SentMessage::Text), QByteArrayView("Hallo " + number)) << n;
        ASSERT_EQ(rows.utf8(n, SentMessage::StatusId), QByteArrayView("m" + number)) << n;
    }
}

TEST(SentRows, AStatusChangesOnlyItsRowsStatusAndTime)
{
    SentRows rows;
    QList<QByteArray> keep;
    for (int n = 0; n < 1200; ++n)
        rows.append(n, textsOf(n, keep));
    // Often enough that the new texts fill blocks of their own.
    for (int round = 0; round < 3; ++round) {
        // Only even rows change. The odd ones between them show whether a new status spills into a
        // neighbour.
        for (int row = 0; row < rows.size(); row += 2)
            rows.setStatus(row, QStringLiteral("10%1").arg(round), QStringLiteral("01.07.24 14:0%1").arg(round));
    }
    for (int row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        const SentRows::Texts texts = textsOf(row, keep);
        for (int field = 0; field < SentRows::FieldCount; ++field) {
            const auto f = static_cast<SentRows::Field>(field);
            // These two fields of the even rows no longer match textsOf; they are checked below
            // against the last round, which wrote "102" and 14:02.
            if (row % 2 == 0 && (f == SentMessage::Status || f == SentMessage::StatusTime))
                continue;
            ASSERT_EQ(rows.utf8(row, f), QByteArrayView(keep[field])) << field;
            ASSERT_EQ(rows.isNull(row, f), texts[static_cast<size_t>(field)].isNull()) << field;
        }
        if (row % 2 == 0) {
            EXPECT_EQ(rows.text(row, SentMessage::Status), QStringLiteral("102"));
            EXPECT_EQ(rows.text(row, SentMessage::StatusTime), QStringLiteral("01.07.24 14:02"));
            EXPECT_FALSE(rows.isNull(row, SentMessage::StatusTime));
        }
    }
    // A status given as the empty text is stored as one, as the database holds it.
    rows.setStatus(3, QString(), QString());
    EXPECT_FALSE(rows.isNull(3, SentMessage::Status));
    EXPECT_FALSE(rows.isNull(3, SentMessage::StatusTime));
    EXPECT_EQ(rows.text(3, SentMessage::Status), QString());
    EXPECT_EQ(rows.text(3, SentMessage::Text), QStringLiteral("Grüße\r😀 3"));
}

} // namespace
