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

TEST(PasswordHashCheck, DigestsAreSaltedAndHaveTheDocumentedForm)
{
    const QString first = PasswordHash::make(QStringLiteral("geheim"));
    const QString second = PasswordHash::make(QStringLiteral("geheim"));
    EXPECT_NE(first, second);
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
        EXPECT_FALSE(PasswordHash::isHash(QString::fromUtf8(c.stored)));
        EXPECT_EQ(PasswordHash::matches(QString::fromUtf8(c.entry), QString::fromUtf8(c.stored)), c.right);
    }
}

TEST(PasswordHashCheck, OnlyTheExactFormCountsAsADigest)
{
    const QString good = PasswordHash::make(QStringLiteral("x"));
    const QStringList parts = good.split(QLatin1Char('$'));
    const QString salt = parts[3];
    const QString digest = parts[4];
    struct Case
    {
        const char* name;
        QString stored;
    };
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
        // Such a value is an older clear-text password: only the very same text matches it.
        EXPECT_FALSE(PasswordHash::matches(QStringLiteral("x"), c.stored));
    }
}

} // namespace
