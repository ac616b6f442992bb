/*
 * Checks the table of translatable texts and the functions it lists: keys and names are distinct,
 * each entry points at its own function, and each function asks the installed translator at every
 * call and otherwise gives its default. KeyTranslator plays the localization. Installing it
 * changes the whole application, so the tests remove it again before they end, and the checks of
 * default texts depend on that. Many defaults are also compared letter for letter, since tabs and
 * carriage returns in them divide columns and lines.
 */
#include "core/Translations.h"
#include "core/App.h"
#include "core/TranslationTable.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTranslator>

#include <iterator>

#include <gtest/gtest.h>

namespace {

// A localization that carries only the keys it is given.
class KeyTranslator : public QTranslator
{
public:
    explicit KeyTranslator(QHash<QString, QString> texts) : m_texts(std::move(texts)) {}
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        // A key that is not in the hash gives a null string, which Qt takes as not translated, so
        // the caller can fall back to its default. The context is ignored, hence the source text
        // passed in must be the full key, such as Translations.winTemplatePasswordTitle.
        return m_texts.value(QString::fromLatin1(sourceText));
    }
    // The base class calls itself empty while no translation file is loaded, and installTranslator
    // would then return false and send no language change event.
    bool isEmpty() const override { return false; }

private:
    QHash<QString, QString> m_texts;
};

TEST(Translations, HoldsOneHundredAndThreeDistinctKeys)
{
    const auto& entries = Translations::all();
    // Whoever adds or removes a text has to adjust this number, the two set sizes at the end of
    // this test and the count of the translated texts further down.
    EXPECT_EQ(entries.size(), 103u);
    // Sets drop duplicates, so a single repeated key among the 103 entries would leave a size of
    // 102.
    QSet<QString> keys;
    QSet<QString> names;
    for (const auto& entry : entries) {
        const QString key = QString::fromLatin1(entry.key);
        EXPECT_TRUE(key.startsWith(QStringLiteral("Translations."))) << entry.key;
        EXPECT_EQ(key, QStringLiteral("Translations.") + QString::fromLatin1(entry.name));
        EXPECT_FALSE(entry.text().isEmpty()) << entry.key;
        // Line ends inside the texts are carriage returns, as the defaults compared below show, so
        // a line feed has no place in them.
        EXPECT_FALSE(entry.text().contains(QLatin1Char('\n'))) << entry.key;
        keys.insert(key);
        names.insert(QString::fromLatin1(entry.name));
    }
    EXPECT_EQ(keys.size(), 103);
    EXPECT_EQ(names.size(), 103);
}

// The public functions, bound here by their names, not through the table, so that an entry pointing at
// another entry's function shows.
TEST(Translations, ListsEachFunctionUnderItsOwnName)
{
    struct Function
    {
        const char* name;
        QString (*text)();
    };
// Makes one array element from a table row: the name as text and the address of the function of
// that name. The table expects two macros and gets this one for both, and the ellipsis swallows
// the remaining arguments, which do not matter here.
#define KVELTA_TEST_FUNCTION(name, ...) Function{#name, &Translations::name},
    const Function functions[] = {KVELTA_TRANSLATION_TABLE(KVELTA_TEST_FUNCTION, KVELTA_TEST_FUNCTION)};
#undef KVELTA_TEST_FUNCTION

    const auto entries = Translations::all();
    // The loop uses one index for both lists, so with different sizes it would read past the end
    // of the shorter one.
    ASSERT_EQ(entries.size(), std::size(functions));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(functions[i].name);
        EXPECT_STREQ(entries[i].name, functions[i].name);
        // Addresses are compared rather than texts, because different functions may return the
        // same words, as winMainPasswordTitle and winPreferencesPasswordTitle do.
        EXPECT_EQ(entries[i].text, functions[i].text);
    }
}

TEST(Translations, EachFunctionAnswersWithItsOwnKeysTranslationAndOtherwiseItsDefault)
{
    const auto entries = Translations::all();
    // A text unique to each key, with an umlaut, a line end and a tab, which must pass through untouched. Texts
    // are compared as UTF-8 so that a failure prints them.
    QHash<QString, QString> texts;
    for (const auto& entry : entries)
        texts.insert(QString::fromLatin1(entry.key),
                     QStringLiteral("Übersetzt\r\t") + QString::fromLatin1(entry.key) + QStringLiteral(" ©"));
    // A key occurring twice would have overwritten its first text and left fewer than 103.
    ASSERT_EQ(texts.size(), 103);

    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.text().toStdString(), entry.defaultText().toStdString());
        // If a default equalled the marked text, the check with the translator installed would
        // pass without any lookup.
        EXPECT_NE(entry.text().toStdString(), texts.value(QString::fromLatin1(entry.key)).toStdString());
    }

    KeyTranslator translator(texts);
    QCoreApplication::installTranslator(&translator);
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.text().toStdString(), texts.value(QString::fromLatin1(entry.key)).toStdString());
    }
    QCoreApplication::removeTranslator(&translator);

    // Looked up anew at every call: with the translation gone each function is back to its default.
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.text().toStdString(), entry.defaultText().toStdString());
    }
}

TEST(Translations, DefaultsComeBackExactly)
{
    struct Case
    {
        QString (*text)();
        QString expected;
    };
    // The expected texts are spelled out because a comparison with defaultText() would also accept
    // a default changed by mistake. Oddities such as the double blank before a number or the
    // English words among the German ones are part of the texts.
    const Case cases[] = {
        {&Translations::winMainHTTPGetPriceGateway1, QStringLiteral("1 - DE mit Absender - ")},
        {&Translations::winMainHTTPGetPriceGateway21, QStringLiteral("21 - SMART ohne Absender - ")},
        {&Translations::winMainHTTPGetPriceRemainingSMS, QStringLiteral(" verbleibende SMS")},
        {&Translations::winMainSendSMS8Digits, QStringLiteral("Fehler! Bitte Empfänger überprüfen.")},
        {&Translations::winMainHTTPSendSMSStatus100, QStringLiteral("SMS erfolgreich ans Gateway übermittelt")},
        {&Translations::winMainHTTPSendSMSStatus150,
         QStringLiteral("Es wurde versucht eine internationale Nummer an ein DE Gateway zu senden.\r\rAchten Sie "
                        "darauf, dass bei den Typen 1,3,10,20 ausschließlich Rufnummern im Format 0049XXXXXX "
                        "akzeptiert werden.")},
        {&Translations::winMainHTTPSendSMSStatus171,
         QStringLiteral("Eine SMS mit Terminversand darf nicht in die Vergangenheit terminiert werden - Bitte "
                        "verwenden Sie ein Datum/ Zeit in der Zukunft oder wählen Sie \"sofort senden\"")},
        {&Translations::winMainlblSchedulelblNotice,
         QStringLiteral("Hinweis: Terminierte SMS können nach dem Klicken auf \"Senden\" nicht mehr gelöscht oder "
                        "storniert werden!")},
        {&Translations::winMainTabPanelMainMass, QStringLiteral("Mass-SMS ?")},
        {&Translations::winAddressbookListbox, QStringLiteral("Name\tVorname\tFirma\tNummer")},
        {&Translations::winSentListbox, QStringLiteral("ID\tUhrzeit\tDatum\tGateway\tEmpfänger\tNachricht")},
        {&Translations::winAssistent1AppKey3,
         QStringLiteral("Klicken Sie anschließend auf „appKEY generieren“. Den erstellten appKEY tragen Sie bitte "
                        "hier ein.")},
        {&Translations::winAssistent1btnOpenKvelta, QStringLiteral("Open www.kvelta.net")},
        {&Translations::winMainPasswordlblPassword, QStringLiteral("Password")},
        {&Translations::winTemplatePasswordlblTemplate, QStringLiteral("Passwort:")},
        {&Translations::winAssistent2Tip3,
         QStringLiteral("Es gibt viele Schreibweisen für Handynummern. Bitte achten Sie beim Senden von SMS mit "
                        "diesem Programm auf das internationale Rufnummernformat: 0049XXXXX für Deutschland oder "
                        "0043XXXXXXXX beispielsweise für Österreich.\r \rAls Beispiel wird aus Ihrer Rufnummer: "
                        "0160 123456 folgende internationale Nummer:  0049160123456\rAchten Sie bitte auf diese "
                        "Schreibweise, da wir sonst für den korrekten Versand Ihrer Nachrichten nicht garantieren "
                        "können.\rLeerschritte oder Sonderzeichen sind nicht erlaubt.")},
        {&Translations::winPreferencesGatewayslistBoxStandardSMS,
         QStringLiteral("Gateway\tAbsender\tVersand\tZeichen\tMassen- & Gruppenversand\tVersandbericht\tKosten/SMS"
                        "\rGateway 1\tja\tDE\t1071\tja\tja\tbitte AppKey eingeben"
                        "\rGateway 2\tja\tIntern.\t1071\tja\tja\tbitte AppKey eingeben"
                        "\rGateway 3\tnein\tDE\t160\tja\tnein\tbitte AppKey eingeben"
                        "\rGateway 4\tnein\tIntern.\t160\tja\tnein\tbitte AppKey eingeben")},
        {&Translations::winPreferencesGatewayslistBoxSmartSMS,
         QStringLiteral("Gateway\tAbsender\tVersand\tZeichen\tMassen- & Gruppenversand\tVersandbericht\tKosten/SMS"
                        "\rGateway 20\tja\tDE\t160\tnein\tnein\tbitte AppKey eingeben"
                        "\rGateway 21\tja\tIntern.\t160\tnein\tnein\tbitte AppKey eingeben")},
        {&Translations::winPreferencesGatewayslistBoxHighQualitySMS,
         QStringLiteral("Gateway\tAbsender\tVersand\tZeichen\tMassen- & Gruppenversand\tVersandbericht\tKosten/SMS"
                        "\rGateway 10\tja\tDE\t1071\tja\tja\tbitte AppKey eingeben"
                        "\rGateway 11\tja\tIntern.\t1071\tja\tja\tbitte AppKey eingeben")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text(), c.expected);

    // size() counts UTF-16 units, so an umlaut counts as one and not as its two UTF-8 bytes.
    EXPECT_EQ(Translations::winAssistent2Sender2().size(), 547);
    EXPECT_TRUE(Translations::winAssistent2Tip3().contains(QStringLiteral("Nummer:  0049160123456\r")));
    // Two carriage returns enclose the line with the single blank, and one each stands before
    // "Achten" and "Leerschritte".
    EXPECT_EQ(Translations::winAssistent2Tip3().count(QLatin1Char('\r')), 4);
    // One heading and four gateways make five rows, and six tabs in each make seven columns. A
    // lost tab would move the later cells of its row to the left.
    const QStringList rows = Translations::winPreferencesGatewayslistBoxStandardSMS().split(QLatin1Char('\r'));
    ASSERT_EQ(rows.size(), 5);
    for (const QString& row : rows)
        EXPECT_EQ(row.split(QLatin1Char('\t')).size(), 7) << row.toStdString();
    EXPECT_EQ(App::dbMyContacts(), QStringLiteral("All Contacts"));
}

TEST(Translations, ALocalizationChangesOnlyItsOwnKeyAndIsSeenAtOnce)
{
    const QString before = Translations::winTemplatePasswordTitle();
    KeyTranslator translator(
        {{QStringLiteral("Translations.winTemplatePasswordTitle"), QStringLiteral("Password required")},
         {QStringLiteral("App.dbMyContacts"), QStringLiteral("Alle Kontakte")}});
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(Translations::winTemplatePasswordTitle(), QStringLiteral("Password required"));
    // These two titles have keys of their own, which the translator does not carry, so they stay
    // at their default although they serve a similar purpose.
    EXPECT_EQ(Translations::winMainPasswordTitle(), QStringLiteral("Passwort erforderlich"));
    EXPECT_EQ(Translations::winPreferencesPasswordTitle(), QStringLiteral("Passwort erforderlich"));
    EXPECT_EQ(App::dbMyContacts(), QStringLiteral("Alle Kontakte"));
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(Translations::winTemplatePasswordTitle(), before);
}

} // namespace
