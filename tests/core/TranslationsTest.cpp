#include "core/Translations.h"
#include "core/App.h"

#include <QCoreApplication>
#include <QSet>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// A localization that carries only the keys it is given.
class KeyTranslator : public QTranslator
{
public:
    explicit KeyTranslator(QHash<QString, QString> texts) : m_texts(std::move(texts)) {}
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return m_texts.value(QString::fromLatin1(sourceText));
    }
    bool isEmpty() const override { return false; }

private:
    QHash<QString, QString> m_texts;
};

TEST(Translations, HoldsOneHundredAndThreeDistinctKeys)
{
    const auto& entries = Translations::all();
    EXPECT_EQ(entries.size(), 103u);
    QSet<QString> keys;
    for (const auto& entry : entries) {
        const QString key = QString::fromLatin1(entry.key);
        EXPECT_TRUE(key.startsWith(QStringLiteral("Translations."))) << entry.key;
        EXPECT_FALSE(entry.text().isEmpty()) << entry.key;
        EXPECT_FALSE(entry.text().contains(QLatin1Char('\n'))) << entry.key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 103);
}

TEST(Translations, DefaultsComeBackExactly)
{
    struct Case
    {
        QString (*text)();
        QString expected;
    };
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text(), c.expected);

    EXPECT_EQ(Translations::winAssistent2Sender2().size(), 547);
    EXPECT_TRUE(Translations::winAssistent2Tip3().contains(QStringLiteral("Nummer:  0049160123456\r")));
    EXPECT_EQ(Translations::winAssistent2Tip3().count(QLatin1Char('\r')), 4);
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
    EXPECT_EQ(Translations::winMainPasswordTitle(), QStringLiteral("Passwort erforderlich"));
    EXPECT_EQ(Translations::winPreferencesPasswordTitle(), QStringLiteral("Passwort erforderlich"));
    EXPECT_EQ(App::dbMyContacts(), QStringLiteral("Alle Kontakte"));
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(Translations::winTemplatePasswordTitle(), before);
}

} // namespace
