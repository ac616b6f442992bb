/*
 * Checks that ContactRows values which share their storage stay independent of each other, and
 * that rows keep their texts while the storage grows. The short tests copy, filter or append from
 * the small table that three() gives, change both sides and compare them as the strings texts()
 * builds. The parameterised test fills up to 60000 rows, takes a copy halfway and compares
 * sortByName() with a std::stable_sort over the same names. The copy has to be taken before the
 * later writes, or it could not show whether one side disturbs the other.
 */
#include "core/ContactRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The rows as id:name|first name|company|phone, in their order.
std::vector<std::string> texts(const ContactRows& rows)
{
    std::vector<std::string> out;
    for (int row = 0; row < rows.size(); ++row) {
        const Contact c = rows.contact(row);
        // An unset text and an empty one look alike in this form; a test that must tell them apart
        // asks isNull().
        out.push_back(std::to_string(c.id) + ':' +
                      (c.name + '|' + c.first_name + '|' + c.company + '|' + c.phone).toStdString());
    }
    return out;
}

// Mayer has no company, Müller no first name and Koch no phone, so filters and comparisons meet a
// gap in each of these fields.
ContactRows three()
{
    ContactRows rows;
    rows.append({1, QStringLiteral("Mayer"), QStringLiteral("Hans"), QString(), QStringLiteral("0049151")});
    rows.append({2, QStringLiteral("Müller"), QString(), QStringLiteral("Grüße GmbH"), QStringLiteral("0049152")});
    rows.append({3, QStringLiteral("Koch"), QStringLiteral("Eva"), QStringLiteral("Koch AG"), QString()});
    return rows;
}

TEST(ContactRowsSharing, ACopyChangedLeavesTheOriginalAsItWas)
{
    const ContactRows original = three();
    const std::vector<std::string> before = texts(original);
    ContactRows copy = original;
    copy.setField(0, ContactRows::Name, QStringLiteral("Maier"));
    copy.append({4, QStringLiteral("Neu"), QString(), QString(), QStringLiteral("1")});
    copy.insert(0, {5, QStringLiteral("Vorn"), QString(), QString(), QString()});
    // By now the copy holds the ids 5, 1, 2, 3, 4: the insert at the front moved the others down
    // by one, so row 2 is the contact with id 2.
    copy.remove(2);
    EXPECT_EQ(texts(original), before);
    EXPECT_EQ(texts(copy),
              (std::vector<std::string>{"5:Vorn|||", "1:Maier|Hans||0049151", "3:Koch|Eva|Koch AG|", "4:Neu|||1"}));
}

TEST(ContactRowsSharing, RowsPickedAndTheirOriginalBothGrowWithoutOverwritingEachOther)
{
    ContactRows original = three();
    // Mayer alone has no company, so ids 2 and 3 are picked and become rows 0 and 1 of the result.
    ContactRows picked = original.filtered([](const std::array<QByteArrayView, ContactRows::FieldCount>& fields,
                                              std::uint8_t) { return !fields[ContactRows::Company].isEmpty(); });
    // Both write new texts after the ones they share, each into a place of its own.
    original.append({6, QStringLiteral("Erster"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    picked.append({7, QStringLiteral("Zweiter"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")});
    // This row came from row 1 of original, whose phone must still read 0049152 afterwards.
    picked.setField(0, ContactRows::Phone, QStringLiteral("0049999"));
    EXPECT_EQ(texts(original), (std::vector<std::string>{"1:Mayer|Hans||0049151", "2:Müller||Grüße GmbH|0049152",
                                                         "3:Koch|Eva|Koch AG|", "6:Erster|A|B|C"}));
    EXPECT_EQ(texts(picked),
              (std::vector<std::string>{"2:Müller||Grüße GmbH|0049999", "3:Koch|Eva|Koch AG|", "7:Zweiter|D|E|F"}));
}

TEST(ContactRowsSharing, RowsAppendedFromOthersKeepTheirTexts)
{
    ContactRows all = three();
    ContactRows more = three();
    all.appendAll(more);
    // Changed after the append: row 3 of all, which came from row 0 of more, must still read
    // Mayer.
    more.setField(0, ContactRows::Name, QStringLiteral("Anders"));
    all.append({8, QStringLiteral("Letzter"), QString(), QString(), QString()});
    EXPECT_EQ(all.size(), 7);
    EXPECT_EQ(all.field(3, ContactRows::Name), QStringLiteral("Mayer"));
    EXPECT_EQ(all.field(6, ContactRows::Name), QStringLiteral("Letzter"));
    EXPECT_EQ(more.field(0, ContactRows::Name), QStringLiteral("Anders"));
}

// Rows appended one by one move to larger blocks and lists as they grow (past 256 KB of rows, past 64 KB and 256 KB
// of texts): every row keeps its texts, a copy made on the way keeps what it had, and the sort orders them all.
class ContactRowsGrowing : public testing::TestWithParam<int>
{
};

TEST_P(ContactRowsGrowing, EveryRowKeepsItsTextsAndTheSortOrdersThemAll)
{
    const int count = GetParam();
    // Names that begin alike beyond a sort key's sixteen bytes, some unset, some equal.
    std::vector<QByteArray> names(static_cast<size_t>(count));
    // The number after the 24 byte prefix repeats about three times: with 60000 rows it is one of
    // 20001 values. Names 0, 97, 194 and so on stay null. 60000 * 7919 is 475140000 and fits an
    // int; from about 271000 rows on the product would overflow.
    for (int i = 0; i < count; ++i) {
        if (i % 97 != 0)
            names[static_cast<size_t>(i)] =
                "Gemeinschaftspraxis Dr. " + QByteArray::number((i * 7919) % (count / 3 + 1));
    }
    const auto name = [&names](int i) { return names[static_cast<size_t>(i)]; };
    ContactRows rows;
    ContactRows half;
    for (int i = 0; i < count; ++i) {
        const QByteArray first = QByteArray::number(i);
        const QByteArray n = name(i);
        rows.appendUtf8(i, {n.isNull() ? QByteArrayView() : QByteArrayView(n), first, "Firma", "0049"});
        // Taken once row count / 2 is in, so half has count / 2 + 1 rows, 6 for a count of 10.
        // Rows appended afterwards must not show in it.
        if (i == count / 2)
            half = rows;
    }
    half.setField(0, ContactRows::Company, QStringLiteral("Geändert"));
    ASSERT_EQ(rows.size(), count);
    ASSERT_EQ(half.size(), count / 2 + 1);
    EXPECT_EQ(rows.field(0, ContactRows::Company), QStringLiteral("Firma"));
    EXPECT_EQ(half.field(0, ContactRows::Company), QStringLiteral("Geändert"));
    EXPECT_EQ(half.field(count / 2, ContactRows::FirstName), QString::number(count / 2));

    rows.sortByName();
    std::vector<int> expected(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        expected[static_cast<size_t>(i)] = i;
    // Unset names come first, then the others by their bytes, so a name ending in 10 stands before
    // one ending in 9. The stable sort leaves equal names in the order of their ids, and
    // sortByName() has to do the same.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const QByteArray& na = names[static_cast<size_t>(a)];
        const QByteArray& nb = names[static_cast<size_t>(b)];
        if (na.isNull() || nb.isNull())
            return na.isNull() && !nb.isNull();
        return na < nb;
    });
    for (int row = 0; row < count; ++row) {
        const int i = expected[static_cast<size_t>(row)];
        ASSERT_EQ(rows.id(row), i) << "row " << row;
        // The first name is the id as text, so a row whose texts did not move along with its id
        // fails here.
        ASSERT_EQ(rows.utf8(row, ContactRows::FirstName), QByteArray::number(i)) << "row " << row;
        ASSERT_EQ(rows.isNull(row, ContactRows::Name), name(i).isNull()) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ContactRowsGrowing, testing::Values(10, 7000, 60000));

} // namespace
