/*
 * Checks how passwords are stored and compared. A stored value is either a salted PBKDF2 digest
 * that carries its own iteration count, an older clear-text password, or a damaged digest that
 * nothing matches. New digests come from make, form and isHash judge a stored value by its shape,
 * and matches takes the entry and the stored value together. Upper and lower case make no
 * difference to a password, and this has to hold in the same way for clear text and digest.
 * Digests written out as constants pin the format, so that values stored earlier stay valid.
 */
#include "core/PasswordHash.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(PasswordHashCheck, ADigestMatchesThePasswordInAnyCaseAndNothingElse)
{
    const QString stored = PasswordHash::make(QStringLiteral("Geheim Äpfel"));
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("eheim"), Qt::CaseInsensitive));

    struct Case
    {
        const char* entry;
        bool right;
    };
    // Case is ignored, but neither the umlaut nor a trailing blank is: the entry is not trimmed
    // before it is compared.
    const Case cases[] = {{"Geheim Äpfel", true},  {"geheim äpfel", true},   {"GEHEIM ÄPFEL", true},
                          {"Geheim Apfel", false}, {"Geheim Äpfel ", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(PasswordHash::matches(QString::fromUtf8(c.entry), stored), c.right);
    }
}

TEST(PasswordHashCheck, StoredDigestsKeepMatching)
{
    // Written once by an independent PBKDF2-HMAC-SHA256 (salt 00 01 ... 0f) of "geheim äpfel": every
    // digest already stored must go on matching whatever changes here.
    const QString stored =
        QStringLiteral("$pbkdf2-sha256$i=100000$AAECAwQFBgcICQoLDA0ODw==$NwwV5uOVPkzGqrvVKcX3DyFdw5Ds8td1zH8MJQUM7/8=");
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("Geheim ÄPFEL"), stored));
    EXPECT_FALSE(PasswordHash::matches(QStringLiteral("geheim apfel"), stored));
}

// A later version may raise the count: a digest is checked with the count stored beside it, not with the count this
// version writes, in both directions.
TEST(PasswordHashCheck, ADigestIsCheckedWithItsOwnCount)
{
    // Written once by an independent PBKDF2-HMAC-SHA256 (salt 00 01 ... 0f) of "geheim äpfel" with 250,000 rounds.
    const QString stored =
        QStringLiteral("$pbkdf2-sha256$i=250000$AAECAwQFBgcICQoLDA0ODw==$g3YoSiqYN0va4elNg4kloWTbqr+6EM7482Khdt0cEj4=");
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("Geheim ÄPFEL"), stored));
    // The same digest under the count written here is another password's.
    QString relabelled = stored;
    relabelled.replace(QStringLiteral("i=250000"), QStringLiteral("i=100000"));
    EXPECT_TRUE(PasswordHash::isHash(relabelled));
    EXPECT_FALSE(PasswordHash::matches(QStringLiteral("Geheim ÄPFEL"), relabelled));
}

TEST(PasswordHashCheck, DigestsAreSaltedAndHaveTheDocumentedForm)
{
    const QString first = PasswordHash::make(QStringLiteral("geheim"));
    const QString second = PasswordHash::make(QStringLiteral("geheim"));
    // The same password gives two different values because each gets its own salt, so stored
    // values can only be checked through matches, not compared with each other.
    EXPECT_NE(first, second);
    // In base64 a salt of 16 bytes takes 22 characters and "==", and a digest of 32 bytes takes 43
    // characters and "=".
    const QRegularExpression form(
        QStringLiteral("^\\$pbkdf2-sha256\\$i=100000\\$[A-Za-z0-9+/]{22}==\\$[A-Za-z0-9+/]{43}=$"));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
}

TEST(PasswordHashCheck, OlderClearTextIsComparedIgnoringCase)
{
    struct Case
    {
        const char* name;
        const char* entry;
        const char* stored;
        bool right;
    };
    const Case cases[] = {
        {"same", "geheim", "geheim", true},
        {"other case", "GeHeIm", "gEhEiM", true},
        {"umlauts in other case", "ÄRGER", "ärger", true},
        {"different", "geheim", "geheim1", false},
        {"only blanks is a password", "  ", "  ", true},
        {"empty entry", "", "geheim", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value must not count as a digest, or the comparison would take the wrong path; only
        // then does matches compare the texts themselves.
        EXPECT_FALSE(PasswordHash::isHash(QString::fromUtf8(c.stored)));
        EXPECT_EQ(PasswordHash::matches(QString::fromUtf8(c.entry), QString::fromUtf8(c.stored)), c.right);
    }
}

TEST(PasswordHashCheck, OnlyTheExactFormCountsAsADigest)
{
    const QString good = PasswordHash::make(QStringLiteral("x"));
    // The value begins with "$", so parts[0] is empty, parts[1] is the scheme, parts[2] the count,
    // and salt and digest follow at 3 and 4.
    const QStringList parts = good.split(QLatin1Char('$'));
    const QString salt = parts[3];
    const QString digest = parts[4];
    struct Case
    {
        const char* name;
        QString stored;
    };
    // Each case changes one thing about a valid value. "0100000" is the same number as the valid
    // count and still refused, so a count has just one spelling. "AAAA" is valid base64 but
    // decodes to only 3 bytes, and the 44 exclamation marks have the right length but not the
    // right characters.
    const Case cases[] = {
        {"other scheme", QStringLiteral("$pbkdf2-sha1$i=100000$") + salt + QLatin1Char('$') + digest},
        {"too few iterations", QStringLiteral("$pbkdf2-sha256$i=99999$") + salt + QLatin1Char('$') + digest},
        {"too many iterations", QStringLiteral("$pbkdf2-sha256$i=2000000000$") + salt + QLatin1Char('$') + digest},
        {"leading zero in the count", QStringLiteral("$pbkdf2-sha256$i=0100000$") + salt + QLatin1Char('$') + digest},
        {"short salt", QStringLiteral("$pbkdf2-sha256$i=100000$AAAA$") + digest},
        {"short digest", QStringLiteral("$pbkdf2-sha256$i=100000$") + salt + QStringLiteral("$AAAA")},
        {"not base64", QStringLiteral("$pbkdf2-sha256$i=100000$") + salt + QStringLiteral("$") + QString(44, u'!')},
        {"no leading $", good.mid(1)},
        {"extra field", good + QStringLiteral("$x")},
        {"text in front", QStringLiteral("a") + good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PasswordHash::isHash(c.stored));
        // Damaged, or an older clear-text password that only the very same text matches.
        EXPECT_FALSE(PasswordHash::matches(QStringLiteral("x"), c.stored));
    }
}

TEST(PasswordHashCheck, AValueThatBeginsLikeADigestButIsNoneIsDamagedAndMatchesNothing)
{
    const QString good = PasswordHash::make(QStringLiteral("x"));
    const QStringList parts = good.split(QLatin1Char('$'));
    const QString tail = QLatin1Char('$') + parts[3] + QLatin1Char('$') + parts[4];
    struct Case
    {
        const char* name;
        QString stored;
        PasswordHash::Form form;
    };
    // Counts from 100000 to 400000 are taken, and one above or below makes the value broken. The
    // case with 400000 reuses a digest computed with 100000 rounds: form looks at the shape alone
    // and does not verify the digest. Cutting at 60 characters leaves 11 of the digest's 44. A
    // dollar sign in front is not enough to count as a damaged digest, so "$geheim$" remains a
    // clear-text password.
    const Case cases[] = {
        {"written by this program", good, PasswordHash::Form::Digest},
        {"the highest count taken", QStringLiteral("$pbkdf2-sha256$i=400000") + tail, PasswordHash::Form::Digest},
        {"a count that takes seconds", QStringLiteral("$pbkdf2-sha256$i=400001") + tail, PasswordHash::Form::Broken},
        {"ten million", QStringLiteral("$pbkdf2-sha256$i=10000000") + tail, PasswordHash::Form::Broken},
        {"too few", QStringLiteral("$pbkdf2-sha256$i=99999") + tail, PasswordHash::Form::Broken},
        {"negative", QStringLiteral("$pbkdf2-sha256$i=-100000") + tail, PasswordHash::Form::Broken},
        {"other scheme", QStringLiteral("$pbkdf2-sha1$i=100000") + tail, PasswordHash::Form::Broken},
        {"cut short", good.left(60), PasswordHash::Form::Broken},
        {"clear text", QStringLiteral("geheim"), PasswordHash::Form::ClearText},
        {"clear text with a dollar", QStringLiteral("$geheim$"), PasswordHash::Form::ClearText},
        {"empty", QString(), PasswordHash::Form::ClearText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PasswordHash::form(c.stored), c.form);
        if (c.form == PasswordHash::Form::Broken) {
            // Compared as clear text, the value would match itself. A damaged digest must not fall
            // back to that, or typing the stored text would be accepted as the password.
            EXPECT_FALSE(PasswordHash::matches(c.stored, c.stored));
            EXPECT_FALSE(PasswordHash::matches(QStringLiteral("x"), c.stored));
        }
    }
}

TEST(PasswordHashCheck, ClearTextAndDigestFollowOneCaseRule)
{
    // Whatever the comparison ignoring case takes as equal, the case-folded forms are equal too, for
    // every character: a clear-text password and its digest accept the same entries.
    int checked = 0;
    for (char32_t c = 1; c < 0x110000; ++c) {
        // Surrogates are not characters by themselves. Without these 2048 values the loop checks
        // 1,112,063 characters, which the count below confirms roughly, so a loop that skips too
        // much does not pass unnoticed.
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString text = QString::fromUcs4(&c, 1);
        const QString folded = text.toCaseFolded();
        for (const QString& other : {text.toLower(), text.toUpper(), folded}) {
            // Only one direction is required: equal when ignoring case must mean equal when
            // folded. Otherwise an entry accepted for a clear-text password would be refused once
            // that password is stored as a digest. A mismatch is recorded without ending the loop,
            // so one run lists all of them.
            if (text.compare(other, Qt::CaseInsensitive) == 0 && folded != other.toCaseFolded())
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000000);

    struct Case
    {
        const char* stored;
        const char* entry;
    };
    // Pairs that the comparison ignoring case takes as equal while their lower-case forms differ.
    const Case cases[] = {{"ΟΔΥΣΣΕΥΣ", "οδυσσευς"}, {"µ-Wert", "Μ-WERT"}, {"ſchön", "SCHÖN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromUtf8(c.stored);
        const QString entry = QString::fromUtf8(c.entry);
        ASSERT_TRUE(PasswordHash::matches(entry, stored));
        // Makes sure the pair still shows the difference: if the lower-case forms were equal, a
        // digest made from lower-case text would pass the next check too.
        ASSERT_NE(stored.toLower(), entry.toLower());
        EXPECT_TRUE(PasswordHash::matches(entry, PasswordHash::make(stored)));
    }
}

} // namespace
