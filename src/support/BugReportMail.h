#pragma once

#include "platform/EmailMessage.h"

#include <QString>

class SystemInformation;

// What the user filled into the bug report form. Texts keep the program's CR line ends.
struct BugReportForm
{
    // The text of the chosen category.
    QString category;
    QString subject;
    QString message;
    // Whether the user wants an answer; only then does the address go into the report.
    bool answer = false;
    QString email;
};

// The bug report as a mail from the bug report mailbox to itself.
namespace BugReportMail {

// "BugReport aus Kvelta - " and the version: major, ".", minor and bug-fix number written together, ".",
// the non-release number (2.0.0 build 5 gives "... - 2.00.5"). The user's subject never goes here.
[[nodiscard]] QString subject(int major, int minor, int bug, int nonRelease);
// The form's fields, each line ended by a CR, then the system information, then, when the user wants an
// answer, the line with the address, which ends without a line end.
[[nodiscard]] QString body(const BugReportForm& form, const SystemInformation& system);
// The mail for the running build, from and to mailbox, with its X-Mailer header.
[[nodiscard]] EmailMessage compose(const BugReportForm& form, const SystemInformation& system, const QString& mailbox);

} // namespace BugReportMail
