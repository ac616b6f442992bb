#pragma once

// The localizable texts of the user interface, each written once, in the order of their groups.
//
// KVELTA_TRANSLATION_TABLE(TEXT, COMPUTED) calls TEXT(name, "default") for a text with a fixed default and
// COMPUTED(name, expression) for one whose default follows the build settings; Translations.cpp evaluates that
// QString expression, with its own helpers such as serviceHost() and serviceDomain(), at every call. The name is the
// name of the text's function in Translations and, behind "Translations.", its translation key. Defaults are UTF-8;
// inside a text a carriage return is the line end and a tab separates the cells of a list row.
// clang-format off
#define KVELTA_TRANSLATION_TABLE(TEXT, COMPUTED)                                                                      \
    TEXT(winMainTabPanelMainStandard, "Standard")                                                                      \
    TEXT(winMainTabPanelMainMass, "Mass-SMS ?")                                                                        \
    TEXT(winMainlblStandardReceiver, "Receiver")                                                                       \
    TEXT(winMainlblStandardGateway, "Gateway")                                                                         \
    TEXT(winMainlblStandardMessage, "Message")                                                                         \
    TEXT(winMainlblStandardCredit, "Credit:")                                                                          \
    TEXT(winMainBtnSend, "Send")                                                                                       \
    TEXT(winMainlblSchedulelblSchedule, "Terminversand")                                                               \
    TEXT(winMainlblScheduleradioSMSNow, "SMS sofort versenden")                                                        \
    TEXT(winMainlblScheduleradioSMSSchedule, "SMS zeitversetzt senden")                                                \
    TEXT(winMainlblSchedulelblDate, "Date")                                                                            \
    TEXT(winMainlblSchedulelblTime, "Time")                                                                            \
    TEXT(winMainlblSchedulelblNotice,                                                                                  \
         "Hinweis: Terminierte SMS können nach dem Klicken auf \"Senden\" nicht mehr gelöscht oder storniert werden!") \
    TEXT(ToolbarMainAddressbook, "Addressbook")                                                                        \
    TEXT(ToolbarMainTemplates, "Templates")                                                                            \
    TEXT(ToolbarMainSent, "Sent")                                                                                      \
    TEXT(ToolbarMainSettings, "Settings")                                                                              \
    TEXT(ToolbarMainExit, "Exit")                                                                                      \
    TEXT(winMainHTTPGetPriceGateway1, "1 - DE mit Absender - ")                                                        \
    TEXT(winMainHTTPGetPriceGateway2, "2 - Int. mit Absender - ")                                                      \
    TEXT(winMainHTTPGetPriceGateway3, "3 - DE ohne Absender - ")                                                       \
    TEXT(winMainHTTPGetPriceGateway4, "4 - Int. ohne Absender - ")                                                     \
    TEXT(winMainHTTPGetPriceGateway10, "10 - High Quality DE mit Absender - ")                                         \
    TEXT(winMainHTTPGetPriceGateway11, "11 - High Quality Int. mit Absender - ")                                       \
    TEXT(winMainHTTPGetPriceGateway20, "20 - SMART DE ohne Absender - ")                                               \
    TEXT(winMainHTTPGetPriceGateway21, "21 - SMART ohne Absender - ")                                                  \
    TEXT(winMainHTTPGetPriceRemainingSMS, " verbleibende SMS")                                                         \
    TEXT(winMainSendSMS8Digits, "Fehler! Bitte Empfänger überprüfen.")                                                 \
    TEXT(winMainHTTPSendSMSStatus100, "SMS erfolgreich ans Gateway übermittelt")                                       \
    TEXT(winMainHTTPSendSMSStatus110, "falscher Benutzer-Key oder User gesperrt")                                      \
    TEXT(winMainHTTPSendSMSStatus120, "Guthaben reicht nicht aus")                                                     \
    TEXT(winMainHTTPSendSMSStatus130, "Falsche Datenübergabe (z. B. Absender fehlt)")                                  \
    TEXT(winMainHTTPSendSMSStatus131, "Empfänger nicht korrekt")                                                       \
    TEXT(winMainHTTPSendSMSStatus132, "Absender nicht korrekt")                                                        \
    TEXT(winMainHTTPSendSMSStatus133, "Nachrichtentext nicht korrekt")                                                 \
    TEXT(winMainHTTPSendSMSStatus140, "Der AppKey ist ungültig.")                                                      \
    TEXT(winMainHTTPSendSMSStatus150,                                                                                  \
         "Es wurde versucht eine internationale Nummer an ein DE Gateway zu senden.\r\rAchten Sie darauf, dass bei "   \
         "den Typen 1,3,10,20 ausschließlich Rufnummern im Format 0049XXXXXX akzeptiert werden.")                      \
    TEXT(winMainHTTPSendSMSStatus170, "Datum bei Bulkversand Typ 10,11 fehlt")                                         \
    TEXT(winMainHTTPSendSMSStatus171,                                                                                  \
         "Eine SMS mit Terminversand darf nicht in die Vergangenheit terminiert werden - Bitte verwenden Sie ein "     \
         "Datum/ Zeit in der Zukunft oder wählen Sie \"sofort senden\"")                                               \
    TEXT(winMainHTTPSendSMSStatus404, "Fehler! Bitte dringend an den Support wenden.")                                 \
    TEXT(btnOK, "OK")                                                                                                  \
    TEXT(btnCancel, "Cancel")                                                                                          \
    TEXT(btnClose, "Close")                                                                                            \
    TEXT(btnBack, "Back")                                                                                              \
    TEXT(btnNext, "Next")                                                                                              \
    TEXT(btnFinish, "Finish")                                                                                          \
    TEXT(btnHelp, "Help")                                                                                              \
    TEXT(winMainPasswordTitle, "Passwort erforderlich")                                                                \
    TEXT(winMainPasswordlblPasswordText,                                                                               \
         "Zum Starten des Programms ist das Benutzerpasswort erforderlich. Bitte geben Sie das Passwort ein.")         \
    TEXT(winMainPasswordlblPassword, "Password")                                                                       \
    TEXT(winTemplatePasswordTitle, "Passwort erforderlich")                                                            \
    TEXT(winTemplatePasswordlblTemplateText,                                                                           \
         "Zum Ändern der Vorlagen ist das Administratorpasswort erforderlich. Bitte geben Sie das Passwort ein.")      \
    TEXT(winTemplatePasswordlblTemplate, "Passwort:")                                                                  \
    TEXT(winPreferencesPasswordTitle, "Passwort erforderlich")                                                         \
    TEXT(winPreferencesPasswordlblPassword1,                                                                           \
         "Zum Ändern der Einstellungen ist das Administratorpasswort erforderlich. Bitte geben Sie das Passwort ein.") \
    TEXT(winPreferencesPasswordlblPassword2, "Passwort:")                                                              \
    TEXT(winAddressbookListbox, "Name\tVorname\tFirma\tNummer")                                                        \
    TEXT(dbGroupsNewGroup, "New Group")                                                                                \
    TEXT(WantToDelete, "Möchten Sie diesen Eintrag wirklich löschen?")                                                 \
    TEXT(winTemplateListbox, "Vorlagentext")                                                                           \
    TEXT(winSentTitle, "Gesendete Nachrichten")                                                                        \
    TEXT(winSentListbox, "ID\tUhrzeit\tDatum\tGateway\tEmpfänger\tNachricht")                                          \
    TEXT(winPreferencesTitle, "Preferences")                                                                           \
    TEXT(winPreferencesTabGeneral, "General")                                                                          \
    TEXT(winPreferencesTabProgram, "Program")                                                                          \
    TEXT(winPreferencesTabGateways, "Gateways")                                                                        \
    TEXT(winPreferencesTabTemplates, "Templates")                                                                      \
    TEXT(winPreferencesTabSecurity, "Security")                                                                        \
    TEXT(winPreferencesGeneralGroupBoxAppKey, "AppKey")                                                                \
    TEXT(winPreferencesGenerallblAppkey, "AppKey")                                                                     \
    TEXT(winPreferencesGeneralGroupBoxSender, "Absender festlegen")                                                    \
    TEXT(winPreferencesGeneralradioNumbers, "Ziffern (max. 16 Ziffern)")                                               \
    TEXT(winPreferencesGeneralradioText, "Text (max. 11 Zeichen)")                                                     \
    TEXT(winPreferencesGenerallblSender, "Absender")                                                                   \
    TEXT(winPreferencesProgramGroupProgramSettings, "Programmeinstellungen")                                           \
    TEXT(winPreferencesProgramchkUpdates, "Automatisch auf Updates prüfen")                                            \
    TEXT(winPreferencesGatewaysGroupBoxGateways, "Gateways auswählen")                                                 \
    TEXT(winPreferencesGatewayslblStandardSMS, "Standard SMS")                                                         \
    TEXT(winPreferencesGatewayslistBoxStandardSMS,                                                                     \
         "Gateway\tAbsender\tVersand\tZeichen\tMassen- & Gruppenversand\tVersandbericht\tKosten/SMS\rGateway "         \
         "1\tja\tDE\t1071\tja\tja\tbitte AppKey eingeben\rGateway 2\tja\tIntern.\t1071\tja\tja\tbitte AppKey "         \
         "eingeben\rGateway 3\tnein\tDE\t160\tja\tnein\tbitte AppKey eingeben\rGateway "                               \
         "4\tnein\tIntern.\t160\tja\tnein\tbitte AppKey eingeben")                                                     \
    TEXT(winPreferencesGatewayslblSmartSMS, "Smart SMS")                                                               \
    TEXT(winPreferencesGatewayslblSmartSMSText,                                                                        \
         "Bei dieser sehr günstigen Route kann es teilweise zu Verzögerungen in der Zustellung kommen")                \
    TEXT(winPreferencesGatewayslistBoxSmartSMS,                                                                        \
         "Gateway\tAbsender\tVersand\tZeichen\tMassen- & Gruppenversand\tVersandbericht\tKosten/SMS\rGateway "         \
         "20\tja\tDE\t160\tnein\tnein\tbitte AppKey eingeben\rGateway 21\tja\tIntern.\t160\tnein\tnein\tbitte "        \
         "AppKey eingeben")                                                                                            \
    TEXT(winPreferencesGatewayslblHighQualitySMS, "High Quality SMS")                                                  \
    TEXT(winPreferencesGatewayslblHighQualitySMSText,                                                                  \
         "Bei dieser Route handelt es sich um ein Gateway für höchste Ansprüche. Es ist besonders schnell und "        \
         "zuverlässig in der Zustellung.")                                                                             \
    TEXT(winPreferencesGatewayslistBoxHighQualitySMS,                                                                  \
         "Gateway\tAbsender\tVersand\tZeichen\tMassen- & Gruppenversand\tVersandbericht\tKosten/SMS\rGateway "         \
         "10\tja\tDE\t1071\tja\tja\tbitte AppKey eingeben\rGateway 11\tja\tIntern.\t1071\tja\tja\tbitte AppKey "       \
         "eingeben")                                                                                                   \
    TEXT(winAssistent0Welcome, "Welcome")                                                                              \
    TEXT(winAssistent0Steps1,                                                                                          \
         "Die folgenden Schritte sollen Ihnen helfen, dass Sie das Programm schnell und einfach einrichten und "       \
         "benutzen können.")                                                                                           \
    TEXT(winAssistent0Steps2,                                                                                          \
         "Bitte führen Sie die nächsten Schritte wie beschrieben aus. Sie können diesen Assistenten jederzeit "        \
         "erneut unter dem Menüpunkt Hilfe aufrufen oder weitere Änderungen im Menüpunkt Einstellungen vornehmen.")    \
    TEXT(winAssistent1Step1of2, "Schritt 1/2")                                                                         \
    TEXT(winAssistent1AppKey1, "Generierung Ihres persönlichen appKEYs")                                               \
    COMPUTED(winAssistent1AppKey2,                                                                                     \
             QStringLiteral("Zum Betreiben dieser Software benötigen Sie einen sogenannten appKEY von ") +             \
                 serviceDomain() + QStringLiteral(". Bitte melden Sie sich auf ") + serviceDomain() +                  \
                 QStringLiteral(" an und klicken anschließend auf den Menüpunkt „appKEY“."))                           \
    COMPUTED(winAssistent1btnOpenKvelta, QStringLiteral("Open ") + serviceHost())                                      \
    TEXT(winAssistent1AppKey3,                                                                                         \
         "Klicken Sie anschließend auf „appKEY generieren“. Den erstellten appKEY tragen Sie bitte hier ein.")         \
    TEXT(winAssistent2Step2of21, "Schritt 2/2")                                                                        \
    TEXT(winAssistent2Sender1, "Absender eintragen")                                                                   \
    TEXT(winAssistent2Sender2,                                                                                         \
         "Tragen Sie bitte in das Feld unten Ihren persönlichen Absender ein. Der Absender ist die Nummer oder der "   \
         "Name, welchen der Empfänger als Absender angezeigt bekommt, wenn Sie eine SMS senden. Wenn Sie dort Ihre "   \
         "Handynummer eintragen, dann sieht es für den Empfänger so aus, als ob Sie die SMS mit Ihrem Handy "          \
         "gesendet haben. Theoretisch können Sie als Absender auch einen Text z.B. Ihren Namen, Firmennamen oder "     \
         "Ihre Webseite hinterlegen. Achten Sie bitte darauf, dass Ihr Absender NICHT aus Leerschritten, Umlauten "    \
         "und Sonderzeichen bestehen darf!")                                                                           \
    TEXT(winAssistent2RadioNumbers, "Ziffern (max. 16 Ziffern)")                                                       \
    TEXT(winAssistent2RadioText, "Text (max. 11 Zeichen)")                                                             \
    TEXT(winAssistent2Tip1, "...noch zwei Tipps")                                                                      \
    TEXT(winAssistent2Tip2, "Der korrekte Empfänger")                                                                  \
    TEXT(winAssistent2Tip3,                                                                                            \
         "Es gibt viele Schreibweisen für Handynummern. Bitte achten Sie beim Senden von SMS mit diesem Programm "     \
         "auf das internationale Rufnummernformat: 0049XXXXX für Deutschland oder 0043XXXXXXXX beispielsweise für "    \
         "Österreich.\r \rAls Beispiel wird aus Ihrer Rufnummer: 0160 123456 folgende internationale Nummer:  "        \
         "0049160123456\rAchten Sie bitte auf diese Schreibweise, da wir sonst für den korrekten Versand Ihrer "       \
         "Nachrichten nicht garantieren können.\rLeerschritte oder Sonderzeichen sind nicht erlaubt.")                 \
    TEXT(winAssistent2Tip4, "Postausgang")                                                                             \
    COMPUTED(winAssistent2Tip5,                                                                                        \
             QStringLiteral("Versendete SMS können Sie im Übrigen ganze einfach und bequem im Kundencenter auf ") +    \
                 serviceDomain() + QStringLiteral(" im Menü Postausgang nachlesen."))

// clang-format on
