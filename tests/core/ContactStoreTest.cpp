/*
 * Checks ContactStore against a temporary SQLite database: listing, searching, counting, adding,
 * saving and removing contacts, and what comes back when a statement fails. The parameterised
 * tests run on a created schema and on an upgraded one, while the plain tests at the end set up
 * what they need themselves. Rows go in through contact() or plain SQL and come back as
 * ContactRows. The larger ordering tests read the expected order from the same database, so the
 * store has to agree with SQLite's ORDER BY. The last test uses ContactRows without a database.
 */
#include "core/ContactStore.h"

#include "core/DatabaseSchema.h"
#include "testkit/AddressbookRows.h"
#include "testkit/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace AddressbookRows;

// A NULL name and an empty one both come out as an empty string, so tests that must tell such rows
// apart compare ids instead.
QStringList names(const ContactRows& rows)
{
    QStringList out;
    for (int row = 0; row < rows.size(); ++row)
        out.append(rows.field(row, ContactRows::Name));
    return out;
}

// googletest builds a new fixture object for each test, so no test sees the contacts of another.
class ContactStoreOnSchema : public ::testing::TestWithParam<Schema>
{
protected:
    // Runs after the constructor, so m_store already exists when useSchema() brings the database
    // to the schema under test.
    void SetUp() override { useSchema(m_temp.db(), GetParam()); }

    Database& db() { return m_temp.db(); }

    // Has to be declared before m_store, which is initialised from its database: members are built
    // in the order of their declaration and destroyed in reverse.
    TempDatabase m_temp;
    ContactStore m_store{m_temp.db()};
};

INSTANTIATE_TEST_SUITE_P(Schemas, ContactStoreOnSchema, ::testing::Values(Schema::Created, Schema::Upgraded),
                         schemaName);

TEST_P(ContactStoreOnSchema, ListsAGroupByNameInByteOrder)
{
    contact(db(), QStringLiteral("zimmer"), QStringLiteral("Zoe"), {}, QStringLiteral("0049111"), QStringLiteral("2"));
    contact(db(), QStringLiteral("Özdemir"), QStringLiteral("Ali"), {}, QStringLiteral("0049222"), QStringLiteral("2"));
    contact(db(), QStringLiteral("Adler"), QStringLiteral("Anna"), QStringLiteral("Firma"), QStringLiteral("0049333"),
            QStringLiteral("3"));
    contact(db(), QStringLiteral("Bauer"), {}, {}, {}, QStringLiteral("2"));
    // Waise is in a group that no other contact has and Ohne is in none, so of the groups listed
    // below both belong in group 1 alone.
    contact(db(), QStringLiteral("Waise"), {}, {}, {}, QStringLiteral("9"));
    contact(db(), QStringLiteral("Ohne"), {}, {}, {}, QVariant());

    // Capitals before small letters, umlauts after z; group 1 lists every contact whatever its group.
    EXPECT_EQ(names(m_store.list(QStringLiteral("1"))),
              (QStringList{QStringLiteral("Adler"), QStringLiteral("Bauer"), QStringLiteral("Ohne"),
                           QStringLiteral("Waise"), QStringLiteral("zimmer"), QStringLiteral("Özdemir")}));
    EXPECT_EQ(names(m_store.list(QStringLiteral("2"))),
              (QStringList{QStringLiteral("Bauer"), QStringLiteral("zimmer"), QStringLiteral("Özdemir")}));
    EXPECT_EQ(names(m_store.list(QStringLiteral("3"))), QStringList{QStringLiteral("Adler")});
    EXPECT_TRUE(m_store.list(QStringLiteral("4")).empty());

    const ContactRows two = m_store.list(QStringLiteral("2"));
    const Contact bauer = two.contact(0);
    // Bauer was stored without a first name and phone. QString's comparison treats null and empty
    // as equal, so this does not say which of the two comes back.
    EXPECT_EQ(bauer.first_name, QString());
    EXPECT_EQ(bauer.phone, QString());
    const Contact oezdemir = two.contact(2);
    EXPECT_EQ(oezdemir.first_name, QStringLiteral("Ali"));
    EXPECT_EQ(oezdemir.phone, QStringLiteral("0049222"));
    EXPECT_GT(oezdemir.id, 0);
}

TEST_P(ContactStoreOnSchema, OrdersExactlyAsTheDatabaseOrdersNames)
{
    // Mixes NULL, an empty text, digits, a leading blank, both cases and letters outside ASCII,
    // inserted out of order. By bytes 10 comes before 9 and Z before a. In UTF-8 Ä starts with
    // 0xC3 and the emoji with 0xF0, so they follow the ASCII letters.
    for (const QVariant& name :
         {QVariant(QStringLiteral("z")), QVariant(), QVariant(QStringLiteral("Ä")), QVariant(QString()),
          QVariant(QStringLiteral("a b")), QVariant(QStringLiteral("ab")), QVariant(QStringLiteral("A")),
          QVariant(QStringLiteral("😀")), QVariant(QStringLiteral("é")), QVariant(QStringLiteral("ß")),
          QVariant(QStringLiteral("10")), QVariant(QStringLiteral("9")), QVariant(QStringLiteral(" x")),
          QVariant(QStringLiteral("a")), QVariant(QStringLiteral("ä")), QVariant(QStringLiteral("Z"))})
        contact(db(), name, {}, {}, {});
    const ContactRows rows = m_store.list(QStringLiteral("1"));
    QStringList ids;
    for (int row = 0; row < rows.size(); ++row)
        ids.append(QString::number(rows.id(row)));
    // Ids are compared because the NULL name and the empty one would look the same as text.
    EXPECT_EQ(ids, column(db(), QStringLiteral("SELECT id FROM addressbook ORDER BY name ASC, id ASC")));
}

// Names that begin alike for more than sixteen bytes, the same name many times, and unset ones among them, in an
// order that puts most rows far from where they belong.
TEST_P(ContactStoreOnSchema, OrdersManyLongNamesThatBeginAlikeAsTheDatabaseDoes)
{
    // The third beginning is sixteen bytes long by itself, so its endings differ from the
    // seventeenth byte on. The first two differ by a blank alone: the first with an empty ending
    // is the start of the second with the ending " Anna".
    const QStringList beginnings{QStringLiteral("Mustermann-Lüdenscheid "), QStringLiteral("Mustermann-Lüdenscheid"),
                                 QStringLiteral("0123456789abcdef"), QStringLiteral("Ärger"), QString()};
    const QStringList endings{QStringLiteral("Karl"), QStringLiteral("Karla"), QString(),
                              QStringLiteral("0"),    QStringLiteral(" Anna"), QStringLiteral("ä")};
    // One transaction around the inserts spares a commit for each of the 400 rows.
    ASSERT_TRUE(db().begin());
    for (int i = 0; i < 400; ++i) {
        // 401 is prime, so the values are distinct and jump about: i = 1 gives 300, i = 2 gives
        // 199. 300 picks beginning 300 % 5 = 0 and ending 60 % 6 = 0, which makes
        // "Mustermann-Lüdenscheid Karl". The 30 combinations come round again and again, which
        // gives the equal names; the 18 multiples of 23 become NULL.
        const int shuffled = (i * 7919) % 401;
        if (shuffled % 23 == 0) {
            contact(db(), QVariant(), {}, {}, QString::number(i));
            continue;
        }
        // The phone holds i, which differs from row to row, so the check at the end notices
        // swapped texts even between equal names.
        contact(db(), beginnings[shuffled % beginnings.size()] + endings[(shuffled / 5) % endings.size()], {}, {},
                QString::number(i));
    }
    ASSERT_TRUE(db().commit());
    const ContactRows rows = m_store.list(QStringLiteral("1"));
    QStringList ids;
    for (int row = 0; row < rows.size(); ++row)
        ids.append(QString::number(rows.id(row)));
    // With this many equal names id ASC decides much of the order, so the store has to break ties
    // by id as well.
    EXPECT_EQ(ids, column(db(), QStringLiteral("SELECT id FROM addressbook ORDER BY name ASC, id ASC")));
    // Every row keeps its own texts wherever it lands.
    for (int row = 0; row < rows.size(); ++row) {
        const std::optional<RecordSet> stored =
            db().select(QStringLiteral("SELECT name, phone FROM addressbook WHERE id = ?"), {rows.id(row)});
        ASSERT_TRUE(stored && stored->RecordCount() == 1);
        EXPECT_EQ(rows.field(row, ContactRows::Name), stored->Field(0, 0));
        EXPECT_EQ(rows.field(row, ContactRows::Phone), stored->Field(0, 1));
    }
}

// Reading every contact counts the groups as the group list's own count does: texts only (a number stored in
// group_id counts for no group, and an upgraded file stores numbers as text), NULL for none, every row for all.
TEST_P(ContactStoreOnSchema, CountsTheGroupsWhileReadingAsTheGroupIndexCountsThem)
{
    // Picked by (i * 7) % 9, which meets all nine entries in nine rows, as 7 and 9 have no common
    // factor. Over 60 rows the text 2, which stands here twice, is used 14 times and the number 2
    // six times. The text 02 has to stay a group of its own.
    const QVariantList groupIds{QStringLiteral("2"),  QStringLiteral("1"), 2,
                                QStringLiteral("2"),  QVariant(),          QStringLiteral("x"),
                                QStringLiteral("02"), QStringLiteral("3"), QStringLiteral("Ä")};
    for (int i = 0; i < 60; ++i)
        contact(db(), QStringLiteral("N%1").arg(i), {}, {}, {}, groupIds.at((i * 7) % groupIds.size()));
    GroupCounts counted;
    // Group 1 is the one to read here, since its list contains every contact and so one pass meets
    // all the groups.
    const std::optional<ContactRows> rows = m_store.tryList(QStringLiteral("1"), &counted);
    ASSERT_TRUE(rows);
    const GroupCounts counts = ContactGroups(db()).count();
    EXPECT_EQ(counted.all, 60);
    EXPECT_EQ(counted.all, counts.all);
    EXPECT_EQ(counted.byGroupId, counts.byGroupId);
    EXPECT_EQ(counted.byGroupId.value(QStringLiteral("Ä")), counts.byGroupId.value(QStringLiteral("Ä")));
    // Keeps the test from passing with two maps that are equal because both are empty.
    EXPECT_GT(counted.byGroupId.value(QStringLiteral("2")), 0);
}

// Two flags come out of the reading. plain turns false when a name, first name or company holds
// invalid UTF-8, U+FFFF or a NUL. everyRowHasOne turns false when a row has none of these three
// fields set.
TEST_P(ContactStoreOnSchema, ChecksTheSearchedTextsWhileReading)
{
    struct Case
    {
        const char* name;
        // The name, first name, company and phone of one further contact beside "Mayer", bytes as they are.
        QVariant fields[4];
        bool plain;
        bool everyRowHasOne;
    };
    const QVariant unset;
    // The text with the NUL is given its length of 3, as it would otherwise end after the a. The
    // last two cases differ in which field is set: a phone does not count as a searched text, a
    // company does.
    const Case cases[] = {
        {"plain texts", {QStringLiteral("Müller"), QStringLiteral("Eva"), QStringLiteral("Firma"), 49}, true, true},
        {"a stray byte in the name", {QByteArray("M\xA4r"), unset, unset, unset}, false, true},
        {"U+FFFF in the first name", {unset, QByteArray("x\xEF\xBF\xBFy"), unset, unset}, false, true},
        {"a NUL in the company", {unset, unset, QByteArray("a\0b", 3), unset}, false, true},
        {"a stray byte in the phone, which no search reads",
         {unset, QStringLiteral("Eva"), unset, QByteArray("0\xA4")},
         true,
         true},
        {"only the phone set", {unset, unset, unset, QStringLiteral("0049")}, true, false},
        {"only the company set", {unset, unset, QStringLiteral("Firma"), unset}, true, true},
    };
    // The cases use the groups from 11 on, one each, so a list holds no rows of an earlier case.
    // Group 1 would list them all.
    int group = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QString::number(++group);
        // Mayer is plain and has a name, so the row inserted next decides both flags by itself.
        contact(db(), QStringLiteral("Mayer"), {}, {}, {}, id);
        // CAST turns a bound byte array into text without changing its bytes, which is how invalid
        // UTF-8 gets into a text column. The number 49 becomes the text 49, and NULL stays NULL.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO addressbook (name, first_name, company, phone, group_id) "
                                                "VALUES (CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), "
                                                "CAST(? AS TEXT), ?)"),
                                 {c.fields[0], c.fields[1], c.fields[2], c.fields[3], id}));
        SearchedTexts searched;
        const std::optional<ContactRows> rows = m_store.tryList(id, nullptr, &searched);
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->size(), 2);
        EXPECT_EQ(searched.plain, c.plain);
        EXPECT_EQ(searched.everyRowHasOne, c.everyRowHasOne);
    }
}

// The expected results follow SQLite's LIKE with the text placed anywhere in the field: % and _
// work as wildcards, and upper and lower case are the same for ASCII letters but not for umlauts.
TEST_P(ContactStoreOnSchema, SearchesNameFirstNameAndCompanyWithinTheGroup)
{
    contact(db(), QStringLiteral("Mayer"), QStringLiteral("Hans"), {}, QStringLiteral("1"));
    contact(db(), QStringLiteral("Schulz"), QStringLiteral("MARTA"), {}, QStringLiteral("2"));
    contact(db(), QStringLiteral("Koch"), {}, QStringLiteral("Firma Koch"), QStringLiteral("3"));
    contact(db(), QStringLiteral("Thomas"), {}, {}, QStringLiteral("4"), QStringLiteral("2"));
    contact(db(), QStringLiteral("O'Brien"), QStringLiteral("Sean"), {}, QStringLiteral("5"));
    contact(db(), QStringLiteral("Pro_zent"), QStringLiteral("100%"), {}, QStringLiteral("6"), QStringLiteral("2"));
    contact(db(), QStringLiteral("Ärger"), QStringLiteral("Äbbe"), {}, QStringLiteral("7"));
    // This contact has empty texts, which % matches. The next one has NULL in the three searched
    // columns, and since NULL matches no pattern it turns up in no result; that is why the list
    // for % has a single empty name.
    contact(db(), QString(), QString(), QString(), QStringLiteral("8"));
    contact(db(), QVariant(), QVariant(), QVariant(), QStringLiteral("9"));
    contact(db(), QStringLiteral("Leer Zeichen"), {}, {}, QStringLiteral("10"), QStringLiteral("2"));

    struct Case
    {
        const char* name;
        const char* group;
        const char* text;
        QStringList found;
    };
    const auto list = [](std::initializer_list<const char*> items) {
        QStringList out;
        for (const char* item : items)
            out.append(QString::fromUtf8(item));
        return out;
    };
    // For ma, Koch is found through the company Firma Koch, Schulz through the first name MARTA
    // and Thomas in the middle of the name. With a blank after ma only Firma Koch is left. The
    // rows come sorted as in a list, so the empty name stands first and Ärger last.
    const Case cases[] = {
        {"small letters match capitals", "1", "ma", list({"Koch", "Mayer", "Schulz", "Thomas"})},
        {"capitals match small letters", "1", "MA", list({"Koch", "Mayer", "Schulz", "Thomas"})},
        {"the group narrows the search", "2", "ma", list({"Thomas"})},
        {"a percent sign matches every text, the empty one too", "1", "%",
         list({"", "Koch", "Leer Zeichen", "Mayer", "O'Brien", "Pro_zent", "Schulz", "Thomas", "Ärger"})},
        {"an underscore matches any one character", "1", "a_e", list({"Mayer"})},
        {"a single quote is a character", "1", "'b", list({"O'Brien"})},
        {"a trailing blank must match", "1", "ma ", list({"Koch"})},
        {"blanks only find values with blanks", "2", " ", list({"Leer Zeichen"})},
        {"umlauts keep their case", "1", "ä", list({})},
        {"an umlaut finds itself", "1", "Ä", list({"Ärger"})},
        {"no match gives no rows", "1", "xyz", list({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The searched text is read as UTF-8, since fromLatin1 would make two characters of the
        // two bytes of Ä. The group ids are plain digits.
        EXPECT_EQ(names(m_store.search(QString::fromLatin1(c.group), QString::fromUtf8(c.text))), c.found);
    }
}

// Follows one contact in order: add() makes a row in the group, save() fills that row by its id
// and remove() deletes it. The contact called other stands beside it throughout and shows that no
// step touches a second row.
TEST_P(ContactStoreOnSchema, SavesAddsAndRemovesByTheContactsOwnId)
{
    const qint64 other = contact(db(), QStringLiteral("Andere"), QStringLiteral("A"), {}, QStringLiteral("0049"));

    const std::optional<qint64> id = m_store.add(QStringLiteral("3"));
    ASSERT_TRUE(id.has_value());
    EXPECT_GT(*id, other);
    // The group is stored as text, so that the group's list, which compares text, finds it.
    EXPECT_EQ(column(db(), QStringLiteral("SELECT typeof(group_id) FROM addressbook WHERE id = ?"), {*id}),
              QStringList{QStringLiteral("text")});
    EXPECT_EQ(m_store.list(QStringLiteral("3")).size(), 1);

    // These texts have to come back character for character. The single quote in O'Neil would end
    // a string literal if the values were pasted into the SQL text, and the emoji takes two UTF-16
    // units.
    const Contact typed{*id, QStringLiteral("<b>Fett</b> \"Zitat\""), QStringLiteral("50% _x_"),
                        QStringLiteral("O'Neil & Söhne 😀"), QStringLiteral("+49 (0) 160-123")};
    ASSERT_TRUE(m_store.save(typed));
    const ContactRows three = m_store.list(QStringLiteral("3"));
    ASSERT_EQ(three.size(), 1);
    const Contact stored = three.contact(0);
    EXPECT_EQ(stored.id, typed.id);
    EXPECT_EQ(stored.name, typed.name);
    EXPECT_EQ(stored.first_name, typed.first_name);
    EXPECT_EQ(stored.company, typed.company);
    EXPECT_EQ(stored.phone, typed.phone);
    EXPECT_EQ(column(db(), QStringLiteral("SELECT name FROM addressbook WHERE id = ?"), {other}),
              QStringList{QStringLiteral("Andere")});

    ASSERT_TRUE(m_store.remove(*id));
    EXPECT_TRUE(m_store.list(QStringLiteral("3")).empty());
    // Group 1 lists whatever is left, so one row means that other is still there.
    EXPECT_EQ(m_store.list(QStringLiteral("1")).size(), 1);
}

TEST(ContactStore, ANewContactTakesTheIdOfItsOwnInsert)
{
    TempDatabase temp;
    Database& db = temp.db();
    // Whatever else an insert brings about, a larger id read afterwards is not the new contact's.
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TRIGGER echo AFTER INSERT ON addressbook BEGIN "
                                          "INSERT INTO addressbook (id, name) VALUES (new.id + 100, 'Echo'); END")));
    ContactStore store(db);
    const std::optional<qint64> id = store.add(QStringLiteral("1"));
    ASSERT_TRUE(id.has_value());
    // One row with an empty name is the new contact; the id of the trigger's row would give Echo.
    EXPECT_EQ(column(db, QStringLiteral("SELECT name FROM addressbook WHERE id = ?"), {*id}), QStringList{QString()});
}

TEST(ContactStore, AFailedInsertGivesNoId)
{
    TempDatabase temp;
    refuseInserts(temp.db(), "addressbook");
    ContactStore store(temp.db());
    EXPECT_FALSE(store.add(QStringLiteral("1")).has_value());
    // The refused insert must not leave a row behind either.
    EXPECT_TRUE(store.list(QStringLiteral("1")).empty());
}

TEST(ContactStore, AFailingStatementListsNothing)
{
    TempDatabase temp;
    contact(temp.db(), QStringLiteral("Muster"), {}, {}, {});
    // Without the table both statements fail. list() and search() then give empty rows, which a
    // caller cannot tell from a group that has no contacts.
    ASSERT_TRUE(temp.db().execute(QStringLiteral("DROP TABLE addressbook")));
    ContactStore store(temp.db());
    EXPECT_TRUE(store.list(QStringLiteral("1")).empty());
    EXPECT_TRUE(store.search(QStringLiteral("2"), QStringLiteral("M")).empty());
}

TEST(ContactStore, IndexesAreMadeOnceAndChangeNoResult)
{
    TempDatabase temp;
    contact(temp.db(), QStringLiteral("B"), {}, {}, {}, QStringLiteral("2"));
    contact(temp.db(), QStringLiteral("A"), {}, {}, {}, QStringLiteral("2"));
    ContactStore store(temp.db());
    EXPECT_TRUE(DatabaseSchema::createIndexes(temp.db()));
    // The second call finds the indexes in place and has to succeed as well, so calling it again
    // on the same database does no harm.
    EXPECT_TRUE(DatabaseSchema::createIndexes(temp.db()));
    EXPECT_EQ(column(temp.db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")),
              (QStringList{QStringLiteral("addressbook_group_id"), QStringLiteral("sent_status_id")}));
    // B was inserted first, so rows taken in the order of an index on the group would start with
    // B. The result must still be sorted by name.
    EXPECT_EQ(names(store.list(QStringLiteral("2"))), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(names(store.search(QStringLiteral("2"), QStringLiteral("b"))), QStringList{QStringLiteral("B")});
}

TEST(ContactRows, KeepEachTextWhateverItsLengthAndChanges)
{
    ContactRows rows;
    // Used for two fields of one row, this puts 200000 bytes of text beside rows that have only a
    // few.
    const QString longText(100000, QLatin1Char('x'));
    rows.append({1, QStringLiteral("Ä"), QString(), QStringLiteral("Firma"), QStringLiteral("1")});
    // The byte 0xff is not valid UTF-8. The row is taken all the same, and the field reads as
    // U+FFFD when it is turned into a QString. The null view leaves the first name unset.
    rows.appendUtf8(2,
                    {QByteArrayView("Z\xc3\xbcrich"), QByteArrayView(), QByteArrayView("\xff"), QByteArrayView("2")});
    rows.append({3, longText, longText, QString(), QStringLiteral("3")});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.field(0, ContactRows::Name), QStringLiteral("Ä"));
    EXPECT_EQ(rows.field(1, ContactRows::Name), QStringLiteral("Zürich"));
    EXPECT_EQ(rows.field(1, ContactRows::Company), QString(QChar::ReplacementCharacter));
    EXPECT_EQ(rows.field(2, ContactRows::FirstName), longText);

    // The first name was unset until now, so a text appears where there was none; the fields on
    // both sides must keep theirs.
    rows.setField(0, ContactRows::FirstName, QStringLiteral("Neu"));
    const Contact changed = rows.contact(0);
    EXPECT_EQ(changed.id, 1);
    EXPECT_EQ(changed.name, QStringLiteral("Ä"));
    EXPECT_EQ(changed.first_name, QStringLiteral("Neu"));
    EXPECT_EQ(changed.company, QStringLiteral("Firma"));
    EXPECT_EQ(changed.phone, QStringLiteral("1"));

    // The contact with id 3 moves up from row 2 to row 1: a row number noted before a remove() may
    // name another contact afterwards, while the id stays.
    rows.remove(1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.id(1), 3);
    EXPECT_EQ(rows.field(1, ContactRows::Phone), QStringLiteral("3"));
}

} // namespace
