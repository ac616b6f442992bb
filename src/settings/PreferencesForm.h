#pragma once

#include "core/AppSettings.h"
#include "core/SettingsRow.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The settings as the preferences window edits them, and what its OK makes of them: the checks of the two
// password pairs, the application's new settings and the row that replaces the stored one.
class PreferencesForm
{
public:
    // A password check box with its two fields.
    struct Password
    {
        bool used = false;
        // The fields still stand for the stored password (or its digest), which they never show.
        bool keepsStored = false;
        QString entry;
        QString repeat;
    };

    // What OK tells the user about the password pairs, in order; passed is false where OK must stop and
    // store nothing.
    struct Check
    {
        QStringList messages;
        bool passed = true;
    };

    QString AppKey;
    QString Sender;
    bool senderIsNumber = true;
    bool searchUpdates = false;
    Password admin;
    Password user;
    // Route code and whether its check box is checked; a route left out keeps its flag.
    std::vector<std::pair<QString, bool>> routes;
    bool draftsAdmin = false;
    bool disableText = false;
    bool useGrowl = false;

    [[nodiscard]] Check checkPasswords() const;

    // The settings after OK, from those before: the flags in the forms the program has always held them
    // in ("true"/"false", but "True"/"False" for disable_text), a new password as its digest, an unchanged
    // one as it was stored, no password as the empty text.
    [[nodiscard]] AppSettings applied(const AppSettings& before) const;
    // The row OK writes for the applied settings: "True"/"False" in send_number, search_updates,
    // drafts_admin, disable_text and use_growl, the route columns as the settings hold them, and
    // show_assistant left out (NULL), so that the setup assistant no longer opens at start.
    [[nodiscard]] SettingsRow::Values row(const AppSettings& applied) const;
};
