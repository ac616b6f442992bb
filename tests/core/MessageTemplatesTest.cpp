/*
 * Checks loading and saving of message templates against the drafts table of a temporary database.
 * Plain SQL sets up what a test needs beforehand, such as chosen ids, a NULL or a trigger, and a
 * shared helper reads the result through load. Saving has to replace the whole list or, when an
 * insert fails, leave the old one as it was.
 */
#include "core/MessageTemplates.h"
#include "core/Database.h"

#include "testkit/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

QStringList storedTexts(Database& db)
{
    const std::optional<QStringList> texts = MessageTemplates(db).load();
    EXPECT_TRUE(texts.has_value());
    // The placeholder keeps a failed load from looking like an empty table, which one test below
    // expects.
    return texts.value_or(QStringList{QStringLiteral("<unreadable>")});
}

TEST(MessageTemplates, LoadReadsTheTextsInIdOrderWithNullAsEmpty)
{
    TempDatabase temp;
    Database& db = temp.db();
    // Inserted as 7, 2, 3 but expected as 2, 3, 7, so insertion order would not pass.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO drafts (id, draft) VALUES (7, 'sieben')")));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO drafts (id, draft) VALUES (2, NULL)")));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO drafts (id, draft) VALUES (3, 'drei')")));
    EXPECT_EQ(storedTexts(db), (QStringList{QString(), QStringLiteral("drei"), QStringLiteral("sieben")}));
}

TEST(MessageTemplates, SaveStoresEveryTextExactlyAsTypedInListOrder)
{
    TempDatabase temp;
    Database& db = temp.db();
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO drafts (draft) VALUES ('alt')")));
    const QStringList texts = {QStringLiteral("Zeile 1\rZeile 2"), QStringLiteral("\"Zitat\" und 'Apostroph'"),
                               QStringLiteral("100 % sicher; DROP TABLE drafts; --"), QString(),
                               QStringLiteral("Grüße 😀")};
    ASSERT_TRUE(MessageTemplates(db).save(texts));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(storedTexts(db), texts);

    ASSERT_TRUE(MessageTemplates(db).save({}));
    EXPECT_EQ(storedTexts(db), QStringList());
}

TEST(MessageTemplates, AFailingInsertKeepsTheOldTemplates)
{
    TempDatabase temp;
    Database& db = temp.db();
    const QStringList old = {QStringLiteral("eins"), QStringLiteral("zwei")};
    ASSERT_TRUE(MessageTemplates(db).save(old));
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON drafts WHEN NEW.draft = 'kaputt' "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    // RAISE(ABORT) undoes only the failing statement. Save itself has to roll back what it did
    // before, or "neu" would stay and the old texts would be gone.
    EXPECT_FALSE(MessageTemplates(db).save({QStringLiteral("neu"), QStringLiteral("kaputt"), QStringLiteral("x")}));
    EXPECT_EQ(db.lastErrorMessage(), QStringLiteral("refused"));
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(storedTexts(db), old);
}

} // namespace
