#pragma once

#include <QString>

#include <vector>

// The named, localizable texts of the user interface. Each function looks its text up anew under the key
// "Translations." and its name and falls back to the built-in default. Inside a text a carriage return is
// the line end and a tab separates the cells of a list row.
namespace Translations {

[[nodiscard]] QString winMainTabPanelMainStandard();
[[nodiscard]] QString winMainTabPanelMainMass();
[[nodiscard]] QString winMainlblStandardReceiver();
[[nodiscard]] QString winMainlblStandardGateway();
[[nodiscard]] QString winMainlblStandardMessage();
[[nodiscard]] QString winMainlblStandardCredit();
[[nodiscard]] QString winMainBtnSend();
[[nodiscard]] QString winMainlblSchedulelblSchedule();
[[nodiscard]] QString winMainlblScheduleradioSMSNow();
[[nodiscard]] QString winMainlblScheduleradioSMSSchedule();
[[nodiscard]] QString winMainlblSchedulelblDate();
[[nodiscard]] QString winMainlblSchedulelblTime();
[[nodiscard]] QString winMainlblSchedulelblNotice();
[[nodiscard]] QString ToolbarMainAddressbook();
[[nodiscard]] QString ToolbarMainTemplates();
[[nodiscard]] QString ToolbarMainSent();
[[nodiscard]] QString ToolbarMainSettings();
[[nodiscard]] QString ToolbarMainExit();
[[nodiscard]] QString winMainHTTPGetPriceGateway1();
[[nodiscard]] QString winMainHTTPGetPriceGateway2();
[[nodiscard]] QString winMainHTTPGetPriceGateway3();
[[nodiscard]] QString winMainHTTPGetPriceGateway4();
[[nodiscard]] QString winMainHTTPGetPriceGateway10();
[[nodiscard]] QString winMainHTTPGetPriceGateway11();
[[nodiscard]] QString winMainHTTPGetPriceGateway20();
[[nodiscard]] QString winMainHTTPGetPriceGateway21();
[[nodiscard]] QString winMainHTTPGetPriceRemainingSMS();
[[nodiscard]] QString winMainSendSMS8Digits();
[[nodiscard]] QString winMainHTTPSendSMSStatus100();
[[nodiscard]] QString winMainHTTPSendSMSStatus110();
[[nodiscard]] QString winMainHTTPSendSMSStatus120();
[[nodiscard]] QString winMainHTTPSendSMSStatus130();
[[nodiscard]] QString winMainHTTPSendSMSStatus131();
[[nodiscard]] QString winMainHTTPSendSMSStatus132();
[[nodiscard]] QString winMainHTTPSendSMSStatus133();
[[nodiscard]] QString winMainHTTPSendSMSStatus140();
[[nodiscard]] QString winMainHTTPSendSMSStatus150();
[[nodiscard]] QString winMainHTTPSendSMSStatus170();
[[nodiscard]] QString winMainHTTPSendSMSStatus171();
[[nodiscard]] QString winMainHTTPSendSMSStatus404();
[[nodiscard]] QString btnOK();
[[nodiscard]] QString btnCancel();
[[nodiscard]] QString btnClose();
[[nodiscard]] QString btnBack();
[[nodiscard]] QString btnNext();
[[nodiscard]] QString btnFinish();
[[nodiscard]] QString btnHelp();
[[nodiscard]] QString winMainPasswordTitle();
[[nodiscard]] QString winMainPasswordlblPasswordText();
[[nodiscard]] QString winMainPasswordlblPassword();
[[nodiscard]] QString winTemplatePasswordTitle();
[[nodiscard]] QString winTemplatePasswordlblTemplateText();
[[nodiscard]] QString winTemplatePasswordlblTemplate();
[[nodiscard]] QString winPreferencesPasswordTitle();
[[nodiscard]] QString winPreferencesPasswordlblPassword1();
[[nodiscard]] QString winPreferencesPasswordlblPassword2();
[[nodiscard]] QString winAddressbookListbox();
[[nodiscard]] QString dbGroupsNewGroup();
[[nodiscard]] QString WantToDelete();
[[nodiscard]] QString winTemplateListbox();
[[nodiscard]] QString winSentTitle();
[[nodiscard]] QString winSentListbox();
[[nodiscard]] QString winPreferencesTitle();
[[nodiscard]] QString winPreferencesTabGeneral();
[[nodiscard]] QString winPreferencesTabProgram();
[[nodiscard]] QString winPreferencesTabGateways();
[[nodiscard]] QString winPreferencesTabTemplates();
[[nodiscard]] QString winPreferencesTabSecurity();
[[nodiscard]] QString winPreferencesGeneralGroupBoxAppKey();
[[nodiscard]] QString winPreferencesGenerallblAppkey();
[[nodiscard]] QString winPreferencesGeneralGroupBoxSender();
[[nodiscard]] QString winPreferencesGeneralradioNumbers();
[[nodiscard]] QString winPreferencesGeneralradioText();
[[nodiscard]] QString winPreferencesGenerallblSender();
[[nodiscard]] QString winPreferencesProgramGroupProgramSettings();
[[nodiscard]] QString winPreferencesProgramchkUpdates();
[[nodiscard]] QString winPreferencesGatewaysGroupBoxGateways();
[[nodiscard]] QString winPreferencesGatewayslblStandardSMS();
[[nodiscard]] QString winPreferencesGatewayslistBoxStandardSMS();
[[nodiscard]] QString winPreferencesGatewayslblSmartSMS();
[[nodiscard]] QString winPreferencesGatewayslblSmartSMSText();
[[nodiscard]] QString winPreferencesGatewayslistBoxSmartSMS();
[[nodiscard]] QString winPreferencesGatewayslblHighQualitySMS();
[[nodiscard]] QString winPreferencesGatewayslblHighQualitySMSText();
[[nodiscard]] QString winPreferencesGatewayslistBoxHighQualitySMS();
[[nodiscard]] QString winAssistent0Welcome();
[[nodiscard]] QString winAssistent0Steps1();
[[nodiscard]] QString winAssistent0Steps2();
[[nodiscard]] QString winAssistent1Step1of2();
[[nodiscard]] QString winAssistent1AppKey1();
[[nodiscard]] QString winAssistent1AppKey2();
[[nodiscard]] QString winAssistent1btnOpenKvelta();
[[nodiscard]] QString winAssistent1AppKey3();
[[nodiscard]] QString winAssistent2Step2of21();
[[nodiscard]] QString winAssistent2Sender1();
[[nodiscard]] QString winAssistent2Sender2();
[[nodiscard]] QString winAssistent2RadioNumbers();
[[nodiscard]] QString winAssistent2RadioText();
[[nodiscard]] QString winAssistent2Tip1();
[[nodiscard]] QString winAssistent2Tip2();
[[nodiscard]] QString winAssistent2Tip3();
[[nodiscard]] QString winAssistent2Tip4();
[[nodiscard]] QString winAssistent2Tip5();

// Every entry, in the order of its group, for code that walks the whole table.
struct Entry
{
    const char* key;
    QString (*text)();
};
[[nodiscard]] const std::vector<Entry>& all();

} // namespace Translations
