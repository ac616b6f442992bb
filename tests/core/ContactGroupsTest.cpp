/*
 * Tests reading, counting, ordering, renaming, adding and removing contact groups against a real
 * temporary database. Rows are mostly put in by the AddressbookRows helpers, and ContactGroups is
 * then asked to read them back, so its results are compared with data it did not write. The
 * parameterized tests run once for each schema, because a created and an upgraded database can
 * store the same group number differently. The plain tests cover the starting state and statements
 * that fail.
 */
#include "core/ContactGroups.h"

#include "testkit/AddressbookRows.h"
#include "testkit/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace AddressbookRows;

// Flattens the groups to their display texts in the order read, so one comparison checks names,
// counts and sorting together.
QStringList texts(const std::vector<ContactGroup>& groups)
{
    QStringList out;
    for (const ContactGroup& g : groups)
        out.append(g.text());
    return out;
}

TEST(ContactGroups, ANewDatabaseHasOnlyAllContacts)
{
    TempDatabase temp;
    const std::vector<ContactGroup> groups = ContactGroups(temp.db()).read();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].id, 1);
    EXPECT_EQ(groups[0].text(), QStringLiteral("All Contacts (0)"));
}

class ContactGroupsOnSchema : public ::testing::TestWithParam<Schema>
{
protected:
    void SetUp() override { useSchema(m_temp.db(), GetParam()); }

    Database& db() { return m_temp.db(); }

    // Must stay declared before m_groups, whose initializer calls m_temp.db(): members are
    // constructed in declaration order. Both exist before SetUp() switches the schema, so m_groups
    // is already holding its database by then.
    TempDatabase m_temp;
    ContactGroups m_groups{m_temp.db()};
};

INSTANTIATE_TEST_SUITE_P(Schemas, ContactGroupsOnSchema, ::testing::Values(Schema::Created, Schema::Upgraded),
                         schemaName);

TEST_P(ContactGroupsOnSchema, CountEachGroupAndAllContactsFirst)
{
    const qint64 team = group(db(), QStringLiteral("Team"));
    const qint64 alpha = group(db(), QStringLiteral("alpha"));
    const qint64 aerzte = group(db(), QStringLiteral("Ärzte"));
    const qint64 team2 = group(db(), QStringLiteral("Team"));
    const qint64 blank = group(db(), QString());
    const qint64 gone = group(db(), QStringLiteral("Weg"));
    // Deleted by direct SQL, so the id stays known and contacts can still be filed under a group
    // that has no row.
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM groups WHERE id = ?"), {gone}));

    // Adds n contacts whose group is stored as text, the form that a group's count matches under
    // both schemas.
    const auto in = [&](qint64 g, int n) {
        for (int i = 0; i < n; ++i)
            contact(db(), QStringLiteral("K"), {}, {}, {}, QString::number(g));
    };
    in(team, 2);
    in(alpha, 1);
    in(team2, 4);
    in(blank, 3);
    in(gone, 5);
    in(1, 1);
    // A null group counts only under all contacts. The total is 2 + 1 + 4 + 3 + 5 + 1 = 16 from
    // the calls above, plus this contact and the next, giving 18 under either schema.
    contact(db(), QStringLiteral("Ohne Gruppe"), {}, {}, {}, QVariant());
    // A number stored by another program: the varchar column of an upgraded database turns it into text, the
    // untyped column of a new one keeps a number, which the group's list (comparing text) never shows, so
    // it counts only under all contacts.
    contact(db(), QStringLiteral("Zahl"), {}, {}, {}, QVariant(qint64(team)));
    const QString teamCount = GetParam() == Schema::Created ? QStringLiteral("Team (2)") : QStringLiteral("Team (3)");

    const std::vector<ContactGroup> groups = m_groups.read();
    // Byte order of the names: the empty name, capitals, small letters, umlauts.
    EXPECT_EQ(texts(groups),
              (QStringList{QStringLiteral("All Contacts (18)"), QStringLiteral(" (3)"), teamCount,
                           QStringLiteral("Team (4)"), QStringLiteral("alpha (1)"), QStringLiteral("Ärzte (0)")}));
    std::vector<qint64> ids;
    for (const ContactGroup& g : groups)
        ids.push_back(g.id);
    // The texts alone can't show which "Team" is which; the ids pin down that the one added first
    // comes first.
    EXPECT_EQ(ids, (std::vector<qint64>{1, blank, team, team2, alpha, aerzte}));
}

TEST_P(ContactGroupsOnSchema, RenameAddAndRemoveChangeOnlyTheirGroup)
{
    const qint64 team = group(db(), QStringLiteral("Team"));
    contact(db(), QStringLiteral("K"), {}, {}, {}, QString::number(team));

    // The new name itself ends like a count. It must be kept whole, with the real count added
    // after it: "Mannschaft (1) (1)".
    ASSERT_TRUE(m_groups.rename(team, QStringLiteral("Mannschaft (1)")));
    const std::optional<qint64> added = m_groups.add(QStringLiteral("New Group"));
    ASSERT_TRUE(added.has_value());
    EXPECT_GT(*added, team);
    EXPECT_EQ(texts(m_groups.read()),
              (QStringList{QStringLiteral("All Contacts (1)"), QStringLiteral("Mannschaft (1) (1)"),
                           QStringLiteral("New Group (0)")}));

    ASSERT_TRUE(m_groups.remove(team));
    // The contacts of a deleted group stay, counted under all contacts alone.
    EXPECT_EQ(texts(m_groups.read()),
              (QStringList{QStringLiteral("All Contacts (1)"), QStringLiteral("New Group (0)")}));
    // The contact still carries the removed group's id, since removing a group doesn't rewrite the
    // contacts.
    EXPECT_EQ(column(db(), QStringLiteral("SELECT group_id FROM addressbook")), QStringList{QString::number(team)});
}

TEST(ContactGroups, AFailedInsertGivesNoId)
{
    TempDatabase temp;
    refuseInserts(temp.db(), "groups");
    ContactGroups groups(temp.db());
    EXPECT_FALSE(groups.add(QStringLiteral("New Group")).has_value());
    // Only the entry for all contacts is left, so the refused insert added no group.
    EXPECT_EQ(groups.read().size(), 1u);
}

TEST(ContactGroups, AFailingStatementLeavesItsRowsOut)
{
    TempDatabase temp;
    group(temp.db(), QStringLiteral("Team"));
    ASSERT_TRUE(temp.db().execute(QStringLiteral("DROP TABLE addressbook")));
    // Without contacts to count, the groups still show, each with no contacts.
    EXPECT_EQ(texts(ContactGroups(temp.db()).read()),
              (QStringList{QStringLiteral("All Contacts (0)"), QStringLiteral("Team (0)")}));
    // With this table gone too, even the entry for all contacts disappears, and the result is an
    // empty list.
    ASSERT_TRUE(temp.db().execute(QStringLiteral("DROP TABLE groups")));
    EXPECT_TRUE(ContactGroups(temp.db()).read().empty());
}

} // namespace
