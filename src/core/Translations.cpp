#include "core/Translations.h"

#include "core/LocalizedText.h"

#include "BuildSettings.h"

#include <QUrl>

namespace Translations {

QString winMainTabPanelMainStandard()
{
    return localizedText("Translations.winMainTabPanelMainStandard", QStringLiteral("Standard"));
}

QString winMainTabPanelMainMass()
{
    return localizedText("Translations.winMainTabPanelMainMass", QStringLiteral("Mass-SMS ?"));
}

QString winMainlblStandardReceiver()
{
    return localizedText("Translations.winMainlblStandardReceiver", QStringLiteral("Receiver"));
}

QString winMainlblStandardGateway()
{
    return localizedText("Translations.winMainlblStandardGateway", QStringLiteral("Gateway"));
}

QString winMainlblStandardMessage()
{
    return localizedText("Translations.winMainlblStandardMessage", QStringLiteral("Message"));
}

QString winMainlblStandardCredit()
{
    return localizedText("Translations.winMainlblStandardCredit", QStringLiteral("Credit:"));
}

QString winMainBtnSend()
{
    return localizedText("Translations.winMainBtnSend", QStringLiteral("Send"));
}

QString winMainlblSchedulelblSchedule()
{
    return localizedText("Translations.winMainlblSchedulelblSchedule", QStringLiteral("Terminversand"));
}

QString winMainlblScheduleradioSMSNow()
{
    return localizedText("Translations.winMainlblScheduleradioSMSNow", QStringLiteral("SMS sofort versenden"));
}

QString winMainlblScheduleradioSMSSchedule()
{
    return localizedText("Translations.winMainlblScheduleradioSMSSchedule", QStringLiteral("SMS zeitversetzt senden"));
}

QString winMainlblSchedulelblDate()
{
    return localizedText("Translations.winMainlblSchedulelblDate", QStringLiteral("Date"));
}

QString winMainlblSchedulelblTime()
{
    return localizedText("Translations.winMainlblSchedulelblTime", QStringLiteral("Time"));
}

QString winMainlblSchedulelblNotice()
{
    return localizedText("Translations.winMainlblSchedulelblNotice",
                         QStringLiteral("Hinweis: Terminierte SMS können nach dem Klicken auf \"Senden\" nicht mehr "
                                        "gelöscht oder storniert werden!"));
}

QString ToolbarMainAddressbook()
{
    return localizedText("Translations.ToolbarMainAddressbook", QStringLiteral("Addressbook"));
}

QString ToolbarMainTemplates()
{
    return localizedText("Translations.ToolbarMainTemplates", QStringLiteral("Templates"));
}

QString ToolbarMainSent()
{
    return localizedText("Translations.ToolbarMainSent", QStringLiteral("Sent"));
}

QString ToolbarMainSettings()
{
    return localizedText("Translations.ToolbarMainSettings", QStringLiteral("Settings"));
}

QString ToolbarMainExit()
{
    return localizedText("Translations.ToolbarMainExit", QStringLiteral("Exit"));
}

QString winMainHTTPGetPriceGateway1()
{
    return localizedText("Translations.winMainHTTPGetPriceGateway1", QStringLiteral("1 - DE mit Absender - "));
}

QString winMainHTTPGetPriceGateway2()
{
    return localizedText("Translations.winMainHTTPGetPriceGateway2", QStringLiteral("2 - Int. mit Absender - "));
}

QString winMainHTTPGetPriceGateway3()
{
    return localizedText("Translations.winMainHTTPGetPriceGateway3", QStringLiteral("3 - DE ohne Absender - "));
}

QString winMainHTTPGetPriceGateway4()
{
    return localizedText("Translations.winMainHTTPGetPriceGateway4", QStringLiteral("4 - Int. ohne Absender - "));
}

QString winMainHTTPGetPriceGateway10()
{
    return localizedText("Translations.winMainHTTPGetPriceGateway10",
                         QStringLiteral("10 - High Quality DE mit Absender - "));
}

QString winMainHTTPGetPriceGateway11()
{
    return localizedText("Translations.winMainHTTPGetPriceGateway11",
                         QStringLiteral("11 - High Quality Int. mit Absender - "));
}

QString winMainHTTPGetPriceGateway20()
{
    return localizedText("Translations.winMainHTTPGetPriceGateway20", QStringLiteral("20 - SMART DE ohne Absender - "));
}

QString winMainHTTPGetPriceGateway21()
{
    return localizedText("Translations.winMainHTTPGetPriceGateway21", QStringLiteral("21 - SMART ohne Absender - "));
}

QString winMainHTTPGetPriceRemainingSMS()
{
    return localizedText("Translations.winMainHTTPGetPriceRemainingSMS", QStringLiteral(" verbleibende SMS"));
}

QString winMainSendSMS8Digits()
{
    return localizedText("Translations.winMainSendSMS8Digits", QStringLiteral("Fehler! Bitte Empfänger überprüfen."));
}

QString winMainHTTPSendSMSStatus100()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus100",
                         QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
}

QString winMainHTTPSendSMSStatus110()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus110",
                         QStringLiteral("falscher Benutzer-Key oder User gesperrt"));
}

QString winMainHTTPSendSMSStatus120()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus120", QStringLiteral("Guthaben reicht nicht aus"));
}

QString winMainHTTPSendSMSStatus130()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus130",
                         QStringLiteral("Falsche Datenübergabe (z. B. Absender fehlt)"));
}

QString winMainHTTPSendSMSStatus131()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus131", QStringLiteral("Empfänger nicht korrekt"));
}

QString winMainHTTPSendSMSStatus132()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus132", QStringLiteral("Absender nicht korrekt"));
}

QString winMainHTTPSendSMSStatus133()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus133", QStringLiteral("Nachrichtentext nicht korrekt"));
}

QString winMainHTTPSendSMSStatus140()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus140", QStringLiteral("Der AppKey ist ungültig."));
}

QString winMainHTTPSendSMSStatus150()
{
    return localizedText(
        "Translations.winMainHTTPSendSMSStatus150",
        QStringLiteral(
            "Es wurde versucht eine internationale Nummer an ein DE Gateway zu senden.\r\rAchten Sie darauf, dass bei "
            "den Typen 1,3,10,20 ausschließlich Rufnummern im Format 0049XXXXXX akzeptiert werden."));
}

QString winMainHTTPSendSMSStatus170()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus170",
                         QStringLiteral("Datum bei Bulkversand Typ 10,11 fehlt"));
}

QString winMainHTTPSendSMSStatus171()
{
    return localizedText(
        "Translations.winMainHTTPSendSMSStatus171",
        QStringLiteral("Eine SMS mit Terminversand darf nicht in die Vergangenheit terminiert werden - Bitte verwenden "
                       "Sie ein Datum/ Zeit in der Zukunft oder wählen Sie \"sofort senden\""));
}

QString winMainHTTPSendSMSStatus404()
{
    return localizedText("Translations.winMainHTTPSendSMSStatus404",
                         QStringLiteral("Fehler! Bitte dringend an den Support wenden."));
}

QString btnOK()
{
    return localizedText("Translations.btnOK", QStringLiteral("OK"));
}

QString btnCancel()
{
    return localizedText("Translations.btnCancel", QStringLiteral("Cancel"));
}

QString btnClose()
{
    return localizedText("Translations.btnClose", QStringLiteral("Close"));
}

QString btnBack()
{
    return localizedText("Translations.btnBack", QStringLiteral("Back"));
}

QString btnNext()
{
    return localizedText("Translations.btnNext", QStringLiteral("Next"));
}

QString btnFinish()
{
    return localizedText("Translations.btnFinish", QStringLiteral("Finish"));
}

QString btnHelp()
{
    return localizedText("Translations.btnHelp", QStringLiteral("Help"));
}

QString winMainPasswordTitle()
{
    return localizedText("Translations.winMainPasswordTitle", QStringLiteral("Passwort erforderlich"));
}

QString winMainPasswordlblPasswordText()
{
    return localizedText(
        "Translations.winMainPasswordlblPasswordText",
        QStringLiteral(
            "Zum Starten des Programms ist das Benutzerpasswort erforderlich. Bitte geben Sie das Passwort ein."));
}

QString winMainPasswordlblPassword()
{
    return localizedText("Translations.winMainPasswordlblPassword", QStringLiteral("Password"));
}

QString winTemplatePasswordTitle()
{
    return localizedText("Translations.winTemplatePasswordTitle", QStringLiteral("Passwort erforderlich"));
}

QString winTemplatePasswordlblTemplateText()
{
    return localizedText(
        "Translations.winTemplatePasswordlblTemplateText",
        QStringLiteral(
            "Zum Ändern der Vorlagen ist das Administratorpasswort erforderlich. Bitte geben Sie das Passwort ein."));
}

QString winTemplatePasswordlblTemplate()
{
    return localizedText("Translations.winTemplatePasswordlblTemplate", QStringLiteral("Passwort:"));
}

QString winPreferencesPasswordTitle()
{
    return localizedText("Translations.winPreferencesPasswordTitle", QStringLiteral("Passwort erforderlich"));
}

QString winPreferencesPasswordlblPassword1()
{
    return localizedText("Translations.winPreferencesPasswordlblPassword1",
                         QStringLiteral("Zum Ändern der Einstellungen ist das Administratorpasswort erforderlich. "
                                        "Bitte geben Sie das Passwort ein."));
}

QString winPreferencesPasswordlblPassword2()
{
    return localizedText("Translations.winPreferencesPasswordlblPassword2", QStringLiteral("Passwort:"));
}

QString winAddressbookListbox()
{
    return localizedText("Translations.winAddressbookListbox", QStringLiteral("Name\tVorname\tFirma\tNummer"));
}

QString dbGroupsNewGroup()
{
    return localizedText("Translations.dbGroupsNewGroup", QStringLiteral("New Group"));
}

QString WantToDelete()
{
    return localizedText("Translations.WantToDelete", QStringLiteral("Möchten Sie diesen Eintrag wirklich löschen?"));
}

QString winTemplateListbox()
{
    return localizedText("Translations.winTemplateListbox", QStringLiteral("Vorlagentext"));
}

QString winSentTitle()
{
    return localizedText("Translations.winSentTitle", QStringLiteral("Gesendete Nachrichten"));
}

QString winSentListbox()
{
    return localizedText("Translations.winSentListbox",
                         QStringLiteral("ID\tUhrzeit\tDatum\tGateway\tEmpfänger\tNachricht"));
}

QString winPreferencesTitle()
{
    return localizedText("Translations.winPreferencesTitle", QStringLiteral("Preferences"));
}

QString winPreferencesTabGeneral()
{
    return localizedText("Translations.winPreferencesTabGeneral", QStringLiteral("General"));
}

QString winPreferencesTabProgram()
{
    return localizedText("Translations.winPreferencesTabProgram", QStringLiteral("Program"));
}

QString winPreferencesTabGateways()
{
    return localizedText("Translations.winPreferencesTabGateways", QStringLiteral("Gateways"));
}

QString winPreferencesTabTemplates()
{
    return localizedText("Translations.winPreferencesTabTemplates", QStringLiteral("Templates"));
}

QString winPreferencesTabSecurity()
{
    return localizedText("Translations.winPreferencesTabSecurity", QStringLiteral("Security"));
}

QString winPreferencesGeneralGroupBoxAppKey()
{
    return localizedText("Translations.winPreferencesGeneralGroupBoxAppKey", QStringLiteral("AppKey"));
}

QString winPreferencesGenerallblAppkey()
{
    return localizedText("Translations.winPreferencesGenerallblAppkey", QStringLiteral("AppKey"));
}

QString winPreferencesGeneralGroupBoxSender()
{
    return localizedText("Translations.winPreferencesGeneralGroupBoxSender", QStringLiteral("Absender festlegen"));
}

QString winPreferencesGeneralradioNumbers()
{
    return localizedText("Translations.winPreferencesGeneralradioNumbers", QStringLiteral("Ziffern (max. 16 Ziffern)"));
}

QString winPreferencesGeneralradioText()
{
    return localizedText("Translations.winPreferencesGeneralradioText", QStringLiteral("Text (max. 11 Zeichen)"));
}

QString winPreferencesGenerallblSender()
{
    return localizedText("Translations.winPreferencesGenerallblSender", QStringLiteral("Absender"));
}

QString winPreferencesProgramGroupProgramSettings()
{
    return localizedText("Translations.winPreferencesProgramGroupProgramSettings",
                         QStringLiteral("Programmeinstellungen"));
}

QString winPreferencesProgramchkUpdates()
{
    return localizedText("Translations.winPreferencesProgramchkUpdates",
                         QStringLiteral("Automatisch auf Updates prüfen"));
}

QString winPreferencesGatewaysGroupBoxGateways()
{
    return localizedText("Translations.winPreferencesGatewaysGroupBoxGateways", QStringLiteral("Gateways auswählen"));
}

QString winPreferencesGatewayslblStandardSMS()
{
    return localizedText("Translations.winPreferencesGatewayslblStandardSMS", QStringLiteral("Standard SMS"));
}

QString winPreferencesGatewayslistBoxStandardSMS()
{
    return localizedText(
        "Translations.winPreferencesGatewayslistBoxStandardSMS",
        QStringLiteral(
            "Gateway\tAbsender\tVersand\tZeichen\tMassen- & Gruppenversand\tVersandbericht\tKosten/SMS\rGateway "
            "1\tja\tDE\t1071\tja\tja\tbitte AppKey eingeben\rGateway 2\tja\tIntern.\t1071\tja\tja\tbitte AppKey "
            "eingeben\rGateway 3\tnein\tDE\t160\tja\tnein\tbitte AppKey eingeben\rGateway "
            "4\tnein\tIntern.\t160\tja\tnein\tbitte AppKey eingeben"));
}

QString winPreferencesGatewayslblSmartSMS()
{
    return localizedText("Translations.winPreferencesGatewayslblSmartSMS", QStringLiteral("Smart SMS"));
}

QString winPreferencesGatewayslblSmartSMSText()
{
    return localizedText(
        "Translations.winPreferencesGatewayslblSmartSMSText",
        QStringLiteral("Bei dieser sehr günstigen Route kann es teilweise zu Verzögerungen in der Zustellung kommen"));
}

QString winPreferencesGatewayslistBoxSmartSMS()
{
    return localizedText(
        "Translations.winPreferencesGatewayslistBoxSmartSMS",
        QStringLiteral("Gateway\tAbsender\tVersand\tZeichen\tMassen- & "
                       "Gruppenversand\tVersandbericht\tKosten/SMS\rGateway 20\tja\tDE\t160\tnein\tnein\tbitte AppKey "
                       "eingeben\rGateway 21\tja\tIntern.\t160\tnein\tnein\tbitte AppKey eingeben"));
}

QString winPreferencesGatewayslblHighQualitySMS()
{
    return localizedText("Translations.winPreferencesGatewayslblHighQualitySMS", QStringLiteral("High Quality SMS"));
}

QString winPreferencesGatewayslblHighQualitySMSText()
{
    return localizedText("Translations.winPreferencesGatewayslblHighQualitySMSText",
                         QStringLiteral("Bei dieser Route handelt es sich um ein Gateway für höchste Ansprüche. Es ist "
                                        "besonders schnell und zuverlässig in der Zustellung."));
}

QString winPreferencesGatewayslistBoxHighQualitySMS()
{
    return localizedText(
        "Translations.winPreferencesGatewayslistBoxHighQualitySMS",
        QStringLiteral("Gateway\tAbsender\tVersand\tZeichen\tMassen- & "
                       "Gruppenversand\tVersandbericht\tKosten/SMS\rGateway 10\tja\tDE\t1071\tja\tja\tbitte AppKey "
                       "eingeben\rGateway 11\tja\tIntern.\t1071\tja\tja\tbitte AppKey eingeben"));
}

QString winAssistent0Welcome()
{
    return localizedText("Translations.winAssistent0Welcome", QStringLiteral("Welcome"));
}

QString winAssistent0Steps1()
{
    return localizedText("Translations.winAssistent0Steps1",
                         QStringLiteral("Die folgenden Schritte sollen Ihnen helfen, dass Sie das Programm schnell und "
                                        "einfach einrichten und benutzen können."));
}

QString winAssistent0Steps2()
{
    return localizedText(
        "Translations.winAssistent0Steps2",
        QStringLiteral(
            "Bitte führen Sie die nächsten Schritte wie beschrieben aus. Sie können diesen Assistenten jederzeit "
            "erneut unter dem Menüpunkt Hilfe aufrufen oder weitere Änderungen im Menüpunkt Einstellungen vornehmen."));
}

QString winAssistent1Step1of2()
{
    return localizedText("Translations.winAssistent1Step1of2", QStringLiteral("Schritt 1/2"));
}

QString winAssistent1AppKey1()
{
    return localizedText("Translations.winAssistent1AppKey1", QStringLiteral("Generierung Ihres persönlichen appKEYs"));
}

QString winAssistent1AppKey2()
{
    return localizedText(
        "Translations.winAssistent1AppKey2",
        QStringLiteral(
            "Damit Sie mit diesem Programm SMS versenden können, benötigen Sie einen persönlichen appKEY von Kvelta. "
            "Bitte melden Sie sich dazu auf der Webseite von Kvelta an und klicken Sie dort im Menü auf „appKEY“."));
}

QString winAssistent1btnOpenKvelta()
{
    return localizedText("Translations.winAssistent1btnOpenKvelta",
                         QStringLiteral("Open ") + QUrl(QString::fromUtf8(BuildSettings::ServiceBaseUrl)).host());
}

QString winAssistent1AppKey3()
{
    return localizedText(
        "Translations.winAssistent1AppKey3",
        QStringLiteral(
            "Klicken Sie anschließend auf „appKEY generieren“. Den erstellten appKEY tragen Sie bitte hier ein."));
}

QString winAssistent2Step2of21()
{
    return localizedText("Translations.winAssistent2Step2of21", QStringLiteral("Schritt 2/2"));
}

QString winAssistent2Sender1()
{
    return localizedText("Translations.winAssistent2Sender1", QStringLiteral("Absender eintragen"));
}

QString winAssistent2Sender2()
{
    return localizedText(
        "Translations.winAssistent2Sender2",
        QStringLiteral("Tragen Sie bitte in das Feld unten Ihren persönlichen Absender ein. Der Absender ist die "
                       "Nummer oder der Name, welchen der Empfänger als Absender angezeigt bekommt, wenn Sie eine SMS "
                       "senden. Wenn Sie dort Ihre Handynummer eintragen, dann sieht es für den Empfänger so aus, als "
                       "ob Sie die SMS mit Ihrem Handy gesendet haben. Theoretisch können Sie als Absender auch einen "
                       "Text z.B. Ihren Namen, Firmennamen oder Ihre Webseite hinterlegen. Achten Sie bitte darauf, "
                       "dass Ihr Absender NICHT aus Leerschritten, Umlauten und Sonderzeichen bestehen darf!"));
}

QString winAssistent2RadioNumbers()
{
    return localizedText("Translations.winAssistent2RadioNumbers", QStringLiteral("Ziffern (max. 16 Ziffern)"));
}

QString winAssistent2RadioText()
{
    return localizedText("Translations.winAssistent2RadioText", QStringLiteral("Text (max. 11 Zeichen)"));
}

QString winAssistent2Tip1()
{
    return localizedText("Translations.winAssistent2Tip1", QStringLiteral("...noch zwei Tipps"));
}

QString winAssistent2Tip2()
{
    return localizedText("Translations.winAssistent2Tip2", QStringLiteral("Der korrekte Empfänger"));
}

QString winAssistent2Tip3()
{
    return localizedText(
        "Translations.winAssistent2Tip3",
        QStringLiteral(
            "Es gibt viele Schreibweisen für Handynummern. Bitte achten Sie beim Senden von SMS mit diesem Programm "
            "auf das internationale Rufnummernformat: 0049XXXXX für Deutschland oder 0043XXXXXXXX beispielsweise für "
            "Österreich.\r \rAls Beispiel wird aus Ihrer Rufnummer: 0160 123456 folgende internationale Nummer:  "
            "0049160123456\rAchten Sie bitte auf diese Schreibweise, da wir sonst für den korrekten Versand Ihrer "
            "Nachrichten nicht garantieren können.\rLeerschritte oder Sonderzeichen sind nicht erlaubt."));
}

QString winAssistent2Tip4()
{
    return localizedText("Translations.winAssistent2Tip4", QStringLiteral("Postausgang"));
}

QString winAssistent2Tip5()
{
    return localizedText("Translations.winAssistent2Tip5",
                         QStringLiteral("Versendete SMS können Sie im Übrigen ganze einfach und bequem im Kundencenter "
                                        "auf Kvelta im Menü Postausgang nachlesen."));
}

const std::vector<Entry>& all()
{
    static const std::vector<Entry> entries = {
        {"Translations.winMainTabPanelMainStandard", &winMainTabPanelMainStandard},
        {"Translations.winMainTabPanelMainMass", &winMainTabPanelMainMass},
        {"Translations.winMainlblStandardReceiver", &winMainlblStandardReceiver},
        {"Translations.winMainlblStandardGateway", &winMainlblStandardGateway},
        {"Translations.winMainlblStandardMessage", &winMainlblStandardMessage},
        {"Translations.winMainlblStandardCredit", &winMainlblStandardCredit},
        {"Translations.winMainBtnSend", &winMainBtnSend},
        {"Translations.winMainlblSchedulelblSchedule", &winMainlblSchedulelblSchedule},
        {"Translations.winMainlblScheduleradioSMSNow", &winMainlblScheduleradioSMSNow},
        {"Translations.winMainlblScheduleradioSMSSchedule", &winMainlblScheduleradioSMSSchedule},
        {"Translations.winMainlblSchedulelblDate", &winMainlblSchedulelblDate},
        {"Translations.winMainlblSchedulelblTime", &winMainlblSchedulelblTime},
        {"Translations.winMainlblSchedulelblNotice", &winMainlblSchedulelblNotice},
        {"Translations.ToolbarMainAddressbook", &ToolbarMainAddressbook},
        {"Translations.ToolbarMainTemplates", &ToolbarMainTemplates},
        {"Translations.ToolbarMainSent", &ToolbarMainSent},
        {"Translations.ToolbarMainSettings", &ToolbarMainSettings},
        {"Translations.ToolbarMainExit", &ToolbarMainExit},
        {"Translations.winMainHTTPGetPriceGateway1", &winMainHTTPGetPriceGateway1},
        {"Translations.winMainHTTPGetPriceGateway2", &winMainHTTPGetPriceGateway2},
        {"Translations.winMainHTTPGetPriceGateway3", &winMainHTTPGetPriceGateway3},
        {"Translations.winMainHTTPGetPriceGateway4", &winMainHTTPGetPriceGateway4},
        {"Translations.winMainHTTPGetPriceGateway10", &winMainHTTPGetPriceGateway10},
        {"Translations.winMainHTTPGetPriceGateway11", &winMainHTTPGetPriceGateway11},
        {"Translations.winMainHTTPGetPriceGateway20", &winMainHTTPGetPriceGateway20},
        {"Translations.winMainHTTPGetPriceGateway21", &winMainHTTPGetPriceGateway21},
        {"Translations.winMainHTTPGetPriceRemainingSMS", &winMainHTTPGetPriceRemainingSMS},
        {"Translations.winMainSendSMS8Digits", &winMainSendSMS8Digits},
        {"Translations.winMainHTTPSendSMSStatus100", &winMainHTTPSendSMSStatus100},
        {"Translations.winMainHTTPSendSMSStatus110", &winMainHTTPSendSMSStatus110},
        {"Translations.winMainHTTPSendSMSStatus120", &winMainHTTPSendSMSStatus120},
        {"Translations.winMainHTTPSendSMSStatus130", &winMainHTTPSendSMSStatus130},
        {"Translations.winMainHTTPSendSMSStatus131", &winMainHTTPSendSMSStatus131},
        {"Translations.winMainHTTPSendSMSStatus132", &winMainHTTPSendSMSStatus132},
        {"Translations.winMainHTTPSendSMSStatus133", &winMainHTTPSendSMSStatus133},
        {"Translations.winMainHTTPSendSMSStatus140", &winMainHTTPSendSMSStatus140},
        {"Translations.winMainHTTPSendSMSStatus150", &winMainHTTPSendSMSStatus150},
        {"Translations.winMainHTTPSendSMSStatus170", &winMainHTTPSendSMSStatus170},
        {"Translations.winMainHTTPSendSMSStatus171", &winMainHTTPSendSMSStatus171},
        {"Translations.winMainHTTPSendSMSStatus404", &winMainHTTPSendSMSStatus404},
        {"Translations.btnOK", &btnOK},
        {"Translations.btnCancel", &btnCancel},
        {"Translations.btnClose", &btnClose},
        {"Translations.btnBack", &btnBack},
        {"Translations.btnNext", &btnNext},
        {"Translations.btnFinish", &btnFinish},
        {"Translations.btnHelp", &btnHelp},
        {"Translations.winMainPasswordTitle", &winMainPasswordTitle},
        {"Translations.winMainPasswordlblPasswordText", &winMainPasswordlblPasswordText},
        {"Translations.winMainPasswordlblPassword", &winMainPasswordlblPassword},
        {"Translations.winTemplatePasswordTitle", &winTemplatePasswordTitle},
        {"Translations.winTemplatePasswordlblTemplateText", &winTemplatePasswordlblTemplateText},
        {"Translations.winTemplatePasswordlblTemplate", &winTemplatePasswordlblTemplate},
        {"Translations.winPreferencesPasswordTitle", &winPreferencesPasswordTitle},
        {"Translations.winPreferencesPasswordlblPassword1", &winPreferencesPasswordlblPassword1},
        {"Translations.winPreferencesPasswordlblPassword2", &winPreferencesPasswordlblPassword2},
        {"Translations.winAddressbookListbox", &winAddressbookListbox},
        {"Translations.dbGroupsNewGroup", &dbGroupsNewGroup},
        {"Translations.WantToDelete", &WantToDelete},
        {"Translations.winTemplateListbox", &winTemplateListbox},
        {"Translations.winSentTitle", &winSentTitle},
        {"Translations.winSentListbox", &winSentListbox},
        {"Translations.winPreferencesTitle", &winPreferencesTitle},
        {"Translations.winPreferencesTabGeneral", &winPreferencesTabGeneral},
        {"Translations.winPreferencesTabProgram", &winPreferencesTabProgram},
        {"Translations.winPreferencesTabGateways", &winPreferencesTabGateways},
        {"Translations.winPreferencesTabTemplates", &winPreferencesTabTemplates},
        {"Translations.winPreferencesTabSecurity", &winPreferencesTabSecurity},
        {"Translations.winPreferencesGeneralGroupBoxAppKey", &winPreferencesGeneralGroupBoxAppKey},
        {"Translations.winPreferencesGenerallblAppkey", &winPreferencesGenerallblAppkey},
        {"Translations.winPreferencesGeneralGroupBoxSender", &winPreferencesGeneralGroupBoxSender},
        {"Translations.winPreferencesGeneralradioNumbers", &winPreferencesGeneralradioNumbers},
        {"Translations.winPreferencesGeneralradioText", &winPreferencesGeneralradioText},
        {"Translations.winPreferencesGenerallblSender", &winPreferencesGenerallblSender},
        {"Translations.winPreferencesProgramGroupProgramSettings", &winPreferencesProgramGroupProgramSettings},
        {"Translations.winPreferencesProgramchkUpdates", &winPreferencesProgramchkUpdates},
        {"Translations.winPreferencesGatewaysGroupBoxGateways", &winPreferencesGatewaysGroupBoxGateways},
        {"Translations.winPreferencesGatewayslblStandardSMS", &winPreferencesGatewayslblStandardSMS},
        {"Translations.winPreferencesGatewayslistBoxStandardSMS", &winPreferencesGatewayslistBoxStandardSMS},
        {"Translations.winPreferencesGatewayslblSmartSMS", &winPreferencesGatewayslblSmartSMS},
        {"Translations.winPreferencesGatewayslblSmartSMSText", &winPreferencesGatewayslblSmartSMSText},
        {"Translations.winPreferencesGatewayslistBoxSmartSMS", &winPreferencesGatewayslistBoxSmartSMS},
        {"Translations.winPreferencesGatewayslblHighQualitySMS", &winPreferencesGatewayslblHighQualitySMS},
        {"Translations.winPreferencesGatewayslblHighQualitySMSText", &winPreferencesGatewayslblHighQualitySMSText},
        {"Translations.winPreferencesGatewayslistBoxHighQualitySMS", &winPreferencesGatewayslistBoxHighQualitySMS},
        {"Translations.winAssistent0Welcome", &winAssistent0Welcome},
        {"Translations.winAssistent0Steps1", &winAssistent0Steps1},
        {"Translations.winAssistent0Steps2", &winAssistent0Steps2},
        {"Translations.winAssistent1Step1of2", &winAssistent1Step1of2},
        {"Translations.winAssistent1AppKey1", &winAssistent1AppKey1},
        {"Translations.winAssistent1AppKey2", &winAssistent1AppKey2},
        {"Translations.winAssistent1btnOpenKvelta", &winAssistent1btnOpenKvelta},
        {"Translations.winAssistent1AppKey3", &winAssistent1AppKey3},
        {"Translations.winAssistent2Step2of21", &winAssistent2Step2of21},
        {"Translations.winAssistent2Sender1", &winAssistent2Sender1},
        {"Translations.winAssistent2Sender2", &winAssistent2Sender2},
        {"Translations.winAssistent2RadioNumbers", &winAssistent2RadioNumbers},
        {"Translations.winAssistent2RadioText", &winAssistent2RadioText},
        {"Translations.winAssistent2Tip1", &winAssistent2Tip1},
        {"Translations.winAssistent2Tip2", &winAssistent2Tip2},
        {"Translations.winAssistent2Tip3", &winAssistent2Tip3},
        {"Translations.winAssistent2Tip4", &winAssistent2Tip4},
        {"Translations.winAssistent2Tip5", &winAssistent2Tip5},
    };
    return entries;
}

} // namespace Translations
