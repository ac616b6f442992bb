#pragma once

#include "core/SettingsChange.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The settings as the preferences window edits them, and what its OK makes of them: the checks of the two
// password pairs and the change of the settings that it stores.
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

    // What OK stores: every setting the window shows, a new password as its digest, no password as the empty
    // text; a password the fields still stand for and a route the tables leave out stay as they are stored.
    [[nodiscard]] SettingsChange change() const;
};
