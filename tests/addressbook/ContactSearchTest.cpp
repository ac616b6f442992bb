/*
 * Checks that ContactSearch, which answers from rows it has listed, gives the same contacts in the
 * same order as ContactStore, which asks the database. The fixture opens a temporary database with
 * one of two schemas, the tests add contacts, and both results are compared as id:name texts. Two
 * tests keep one ContactSearch alive while the table changes through its own connection and
 * through a second one, so that an outdated listing shows up as a wrong result. The last two call
 * the static helpers plainNeedle and contains directly and need no database.
 */
#include "addressbook/ContactSearch.h"

#include "testkit/AddressbookRows.h"
#include "testkit/TempDatabase.h"

#include "BuildSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace AddressbookRows;

// The rows as id:name, in their order: equal names must come in the same order too.
std::vector<std::string> idsAndNames(const ContactRows& rows)
{
    std::vector<std::string> out;
    for (int row = 0; row < rows.size(); ++row)
        out.push_back(std::to_string(rows.id(row)) + ':' + rows.field(row, ContactRows::Name).toStdString());
    return out;
}

// A text stored as the given bytes, whatever they are.
qint64 contactWithBytes(Database& db, const QByteArray& name, const QString& groupId = QStringLiteral("1"))
{
    // A QString cannot carry a stray continuation byte, so the name is handed over as raw bytes
    // and the statement's cast makes it a text. A failed insert is reported with the database's
    // message, but the test goes on.
    EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO addressbook (name, group_id) VALUES (CAST(? AS TEXT), ?)"),
                           {name, groupId}))
        << db.lastErrorMessage().toStdString();
    return db.lastInsertRowId();
}

// The parameter is the schema the table is built with. A test that goes through this fixture
// therefore must hold for a newly created table and for an upgraded one.
class ContactSearchTest : public ::testing::TestWithParam<Schema>
{
protected:
    // The schema has to stand before a test body inserts its first contact, and GoogleTest calls
    // this ahead of each body.
    void SetUp() override { useSchema(db(), GetParam()); }

    Database& db() { return m_temp.db(); }

    // Each text searched in each group both ways: picked from the listed rows, and by the database.
    void expectSameAsTheDatabase(const std::vector<QString>& texts, const std::vector<QString>& groups)
    {
        for (const QString& group : groups) {
            // A new object for each group, so that no listing of the group before can help or
            // spoil the result. Within a group the same object serves one text after another,
            // which also shows that a search leaves the listed rows intact for the next.
            ContactSearch search(db());
            static_cast<void>(search.list(group));
            for (const QString& text : texts) {
                SCOPED_TRACE(("group " + group + ", text \"" + text + "\"").toStdString());
                // The comparison covers the order and the ids as well as the names: three contacts
                // called Mayer would otherwise look alike when swapped.
                EXPECT_EQ(idsAndNames(search.search(group, text)), idsAndNames(m_store.search(group, text)));
            }
        }
    }

    TempDatabase m_temp;
    // Declared after m_temp because it is built from that database: members are initialised in the
    // order of their declaration.
    ContactStore m_store{m_temp.db()};
};

// Runs each TEST_P below once per schema; schemaName supplies the part of the test's name that
// tells the two runs apart.
INSTANTIATE_TEST_SUITE_P(Schemas, ContactSearchTest, ::testing::Values(Schema::Created, Schema::Upgraded), schemaName);

TEST_P(ContactSearchTest, FindsWhatTheDatabaseFinds)
{
    contact(db(), QStringLiteral("Mayer"), QStringLiteral("Hans"), {}, QStringLiteral("1"));
    contact(db(), QStringLiteral("Schulz"), QStringLiteral("MARTA"), {}, QStringLiteral("2"), QStringLiteral("2"));
    contact(db(), QStringLiteral("Koch"), {}, QStringLiteral("Firma Koch"), QStringLiteral("3"));
    contact(db(), QStringLiteral("Mayer"), QStringLiteral("Zweiter"), {}, QStringLiteral("4"), QStringLiteral("2"));
    contact(db(), QStringLiteral("O'Brien"), QStringLiteral("Sean"), {}, QStringLiteral("5"));
    contact(db(), QStringLiteral("Pro_zent"), QStringLiteral("100%"), {}, QStringLiteral("6"), QStringLiteral("2"));
    contact(db(), QStringLiteral("Ärger"), QStringLiteral("Äbbe"), QStringLiteral("Grüße GmbH"), QStringLiteral("7"));
    contact(db(), QString(), QString(), QString(), QStringLiteral("8"));
    contact(db(), QVariant(), QVariant(), QVariant(), QStringLiteral("9"));
    contact(db(), QVariant(), QStringLiteral("Nur Vorname"), QVariant(), QStringLiteral("10"), QStringLiteral("2"));
    contact(db(), QStringLiteral("Emoji 😀"), {}, {}, QStringLiteral("11"));
    contact(db(), QStringLiteral("Mayer"), QStringLiteral("Dritter"), {}, QStringLiteral("12"));
    // A number where a text is usual: the needle "47" further down asks whether both ways see its
    // digits.
    contact(db(), 4711, {}, {}, QStringLiteral("13"), QStringLiteral("2"));
    contact(db(), QStringLiteral("Leer Zeichen"), {}, {}, QStringLiteral("14"), QStringLiteral("2"));
    // The group is the number 2 here and a text in the other rows. Both ways must agree on whether
    // this contact belongs to group 2.
    contact(db(), QStringLiteral("mayer"), {}, {}, QStringLiteral("15"), 2);

    // The expected rows are not written down; the database's answer is the measure. "%" and "_"
    // are wildcards of LIKE, so "a_e" fits the "aye" in Mayer although no contact holds an
    // underscore between these letters. "ä" and "Ä" are separate needles because SQLite's LIKE by
    // default ignores case only from A to Z. "Mayer Hans" spans two fields, and group 3 is named
    // by none of the contacts above.
    expectSameAsTheDatabase({QString(),
                             QStringLiteral("ma"),
                             QStringLiteral("MA"),
                             QStringLiteral("mAyEr"),
                             QStringLiteral("a"),
                             QStringLiteral("ä"),
                             QStringLiteral("Ä"),
                             QStringLiteral("grüße"),
                             QStringLiteral("GRÜSSE"),
                             QStringLiteral("%"),
                             QStringLiteral("a_e"),
                             QStringLiteral("_"),
                             QStringLiteral("'b"),
                             QStringLiteral(" "),
                             QStringLiteral("ma "),
                             QStringLiteral("😀"),
                             QStringLiteral("47"),
                             QStringLiteral("xyz"),
                             QStringLiteral("nur vorname"),
                             QStringLiteral("Mayer Hans")},
                            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
}

TEST_P(ContactSearchTest, FindsWhatTheDatabaseFindsInTextsThatLikeReadsOtherwise)
{
    // A stray continuation byte, a NUL, U+FFFF (which LIKE reads as U+FFFD) and U+0100 (C4 80, whose second
    // byte LIKE takes for U+0080 right after a "%").
    contactWithBytes(db(), QByteArray("Ma\xC3\xA4\xA4r"));
    // The length is given because a constructor that measures the literal itself would stop at the
    // NUL: four letters, the NUL and four letters make 9.
    contactWithBytes(db(), QByteArray("Null\0Byte", 9));
    contactWithBytes(db(), QByteArray("x\xEF\xBF\xBFy"));
    // The literal is split because a hexadecimal escape takes in all hex digits that follow:
    // written together, "\x80b" would be read as one escape.
    contactWithBytes(db(), QByteArray("A\xC4\x80"
                                      "b"));
    contact(db(), QStringLiteral("Mär"), {}, {}, {});

    // U+FFFD is searched for the contact that holds U+FFFF, and U+0080 for the one with C4 80. A
    // plain comparison of bytes could differ from LIKE on both.
    expectSameAsTheDatabase({QStringLiteral("mä"), QStringLiteral("byte"), QStringLiteral("null"),
                             QString(QChar(0xFFFD)), QStringLiteral("\u0080"), QStringLiteral("\u0080b"),
                             QStringLiteral("a")},
                            {QStringLiteral("1")});
}

TEST_P(ContactSearchTest, FindsWhatIsInTheFileNow)
{
    contact(db(), QStringLiteral("Mayer"), {}, {}, {});
    const qint64 koch = contact(db(), QStringLiteral("Koch"), {}, {}, {});
    // This one object lives through all the changes below. Each count therefore tests whether it
    // notices them, not whether a new listing is right.
    ContactSearch search(db());
    EXPECT_EQ(idsAndNames(search.list(QStringLiteral("1"))).size(), 2);
    EXPECT_EQ(search.search(QStringLiteral("1"), QStringLiteral("ma")).size(), 1);

    // Changed through the same connection: a new contact, a changed and a removed one.
    const qint64 maier = contact(db(), QStringLiteral("Maier"), {}, {}, {});
    EXPECT_EQ(search.search(QStringLiteral("1"), QStringLiteral("ma")).size(), 2);
    // Koch matches "ma" through the company from here on, so Mayer, Maier and Koch make 3. The
    // name alone would leave it at 2.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE addressbook SET company = 'Mampf' WHERE id = ?"), {koch}));
    EXPECT_EQ(search.search(QStringLiteral("1"), QStringLiteral("ma")).size(), 3);
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM addressbook WHERE id = ?"), {maier}));
    EXPECT_EQ(search.search(QStringLiteral("1"), QStringLiteral("ma")).size(), 2);

    // Changed through another connection to the same file.
    {
        // The second connection lives only inside this block and is gone before the search below
        // runs.
        Database other(db().path(), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(other.connect()) << other.lastErrorMessage().toStdString();
        ASSERT_TRUE(other.execute(QStringLiteral("UPDATE addressbook SET name = 'Nobody' WHERE name = 'Mayer'")));
    }
    EXPECT_EQ(idsAndNames(search.search(QStringLiteral("1"), QStringLiteral("ma"))),
              idsAndNames(m_store.search(QStringLiteral("1"), QStringLiteral("ma"))));
    // Mayer is now called Nobody and Maier is deleted, which leaves Koch with the company Mampf.
    EXPECT_EQ(search.search(QStringLiteral("1"), QStringLiteral("ma")).size(), 1);

    // Another group than the one listed, and the file opened anew.
    contact(db(), QStringLiteral("Mann"), {}, {}, {}, QStringLiteral("2"));
    // The object was last asked for group 1. Mann alone is in group 2, so rows kept from the other
    // group would give a wrong count.
    EXPECT_EQ(search.search(QStringLiteral("2"), QStringLiteral("ma")).size(), 1);
    // The same Database object is closed and connected again, then the table is replaced by an
    // empty one. Rows remembered from before the reopening would show up in the two searches at
    // the end.
    db().close();
    ASSERT_TRUE(db().connect());
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE addressbook")));
    ASSERT_TRUE(db().execute(QStringLiteral("CREATE TABLE addressbook (id integer PRIMARY KEY, first_name varchar, "
                                            "name varchar, company varchar, phone varchar, group_id)")));
    EXPECT_TRUE(search.search(QStringLiteral("1"), QStringLiteral("ma")).empty());
    EXPECT_TRUE(search.search(QStringLiteral("2"), QStringLiteral("ma")).empty());
}

TEST_P(ContactSearchTest, ListsTheGroupAgainAsTheFileHoldsItNow)
{
    contact(db(), QStringLiteral("Mayer"), {}, {}, {});
    const qint64 koch = contact(db(), QStringLiteral("Koch"), {}, {}, {});
    contact(db(), QStringLiteral("Mann"), {}, {}, {}, QStringLiteral("2"));
    ContactSearch search(db());
    const auto expectSameAsTheDatabase = [&](const QString& group) {
        SCOPED_TRACE(("group " + group).toStdString());
        EXPECT_EQ(idsAndNames(search.list(group)), idsAndNames(m_store.list(group)));
    };
    expectSameAsTheDatabase(QStringLiteral("1"));
    // Nothing has changed since the line before: a repeated listing must give the same rows,
    // neither none nor twice as many.
    expectSameAsTheDatabase(QStringLiteral("1"));
    // All contacts: the other group's too.
    EXPECT_EQ(search.list(QStringLiteral("1")).size(), 3);

    // Between the listings a search, a change through this connection, another group, another connection.
    static_cast<void>(search.search(QStringLiteral("1"), QStringLiteral("ma")));
    expectSameAsTheDatabase(QStringLiteral("1"));
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE addressbook SET name = 'Acker' WHERE id = ?"), {koch}));
    expectSameAsTheDatabase(QStringLiteral("1"));
    // Going to group 2 and back to group 1 shows that a listing is not taken for that of another
    // group.
    expectSameAsTheDatabase(QStringLiteral("2"));
    expectSameAsTheDatabase(QStringLiteral("1"));
    {
        Database other(db().path(), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(other.connect()) << other.lastErrorMessage().toStdString();
        ASSERT_TRUE(other.execute(QStringLiteral("DELETE FROM addressbook WHERE name = 'Mayer'")));
    }
    expectSameAsTheDatabase(QStringLiteral("1"));
    // Three contacts less the deleted Mayer: Acker, who was Koch, and Mann, since group 1 lists
    // the contacts of group 2 too.
    EXPECT_EQ(search.list(QStringLiteral("1")).size(), 2);
}

TEST_P(ContactSearchTest, TheEmptyTextFindsEveryRowWithASearchedFieldSet)
{
    struct Case
    {
        const char* name;
        // The name, first name, company and phone of the group's one further contact.
        QVariant fields[4];
    };
    // Unset values and empty texts are separate cases because LIKE yields no match on NULL, while
    // an empty text does match an empty pattern.
    const Case cases[] = {
        {"every field unset", {QVariant(), QVariant(), QVariant(), QVariant()}},
        {"only the phone set", {QVariant(), QVariant(), QVariant(), QStringLiteral("0049")}},
        {"empty texts", {QString(), QString(), QString(), QString()}},
        {"only the company", {QVariant(), QVariant(), QStringLiteral("Firma"), QVariant()}},
        {"only the first name", {QVariant(), QStringLiteral("Eva"), QVariant(), QVariant()}},
        {"a number for a name", {4711, QVariant(), QVariant(), QVariant()}},
    };
    // Raised before use, so the cases get the groups 11 to 16. Contacts of earlier cases stay in
    // the table; a group of its own keeps them out of the next case.
    int group = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QString::number(++group);
        contact(db(), QStringLiteral("Mayer"), {}, {}, {}, id);
        contact(db(), c.fields[0], c.fields[1], c.fields[2], c.fields[3], id);
        // The empty text comes first and last, with "ma" between, so its result must not depend on
        // what was searched before.
        expectSameAsTheDatabase({QString(), QStringLiteral("ma"), QString()}, {id});
        // Listed again after the empty text, still every row.
        ContactSearch search(db());
        // Here the search comes before any listing. If the object kept the rows found as the
        // group's listing, a contact the empty text does not find would be missing from the list
        // below.
        static_cast<void>(search.search(id, QString()));
        EXPECT_EQ(idsAndNames(search.list(id)), idsAndNames(m_store.list(id)));
    }
}

TEST(ContactSearchTexts, APlainNeedleIsTheTextAsBoundInSmallLetters)
{
    struct Case
    {
        const char* name;
        QString text;
        // The bytes to look for, or nullopt where a plain comparison of bytes does not stand in
        // for LIKE.
        std::optional<QByteArray> needle;
    };
    // In the first case "Ma" becomes "ma" while Ä stays C3 84, because only A to Z are lowered.
    // The empty text gives an empty needle, which is not the same as nullopt.
    const Case cases[] = {
        {"capitals A to Z only", QStringLiteral("MaÄß"), QByteArray("ma\xC3\x84\xC3\x9F")},
        {"the empty text", QString(), QByteArray("")},
        {"a percent sign", QStringLiteral("10%"), std::nullopt},
        {"an underscore", QStringLiteral("a_b"), std::nullopt},
        {"U+0080", QStringLiteral("\u0080"), std::nullopt},
        {"U+FFFF", QString(QChar(0xFFFF)), std::nullopt},
        {"a NUL", QString(QChar(0)), std::nullopt},
        {"a very long text", QString(2000, QLatin1Char('a')), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContactSearch::plainNeedle(c.text), c.needle);
    }
}

TEST(ContactSearchTexts, ContainsMatchesAToZInEitherCaseOnly)
{
    // The first argument is the text searched, the second the needle, whose letters from A to Z
    // are already small, as plainNeedle returns them.
    EXPECT_TRUE(ContactSearch::contains("Firma KOCH", "koch"));
    EXPECT_TRUE(ContactSearch::contains("koch", "koch"));
    EXPECT_TRUE(ContactSearch::contains("", ""));
    EXPECT_FALSE(ContactSearch::contains("koc", "koch"));
    // A false start: the first "k" is followed by another, and the "koc" after it breaks off at
    // the space. Letters that are not adjacent do not count.
    EXPECT_FALSE(ContactSearch::contains("kkoc h", "koch"));
    // Ä is C3 84 and ä is C3 A4. The second byte differs and is no letter from A to Z, so the two
    // do not match; the next line has equal bytes and does.
    EXPECT_FALSE(ContactSearch::contains("\xC3\x84rger", "\xC3\xA4rger"));
    EXPECT_TRUE(ContactSearch::contains("x\xC3\x84rger", "\xC3\x84rger"));
}

} // namespace
