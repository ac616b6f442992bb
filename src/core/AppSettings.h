#pragma once

#include <QString>

#include <vector>

class RecordSet;

// The one row of the table settings, as text. Names follow the columns, as the program has always
// called them.
struct AppSettings
{
    QString AppKey;
    QString Sender;
    QString Sender_Number;
    QString search_updates;
    QString ShowAssistant;
    QString AdminPassword;
    QString UserPassword;
    QString use_gateway1;
    QString use_gateway2;
    QString use_gateway3;
    QString use_gateway4;
    QString use_gateway10;
    QString use_gateway11;
    QString use_gateway20;
    QString use_gateway21;
    QString drafts_admin;
    QString disable_text;
    QString use_growl;

    struct Column
    {
        const char* name;
        QString AppSettings::*property;
    };
    // Every column of the settings table with the property it fills, in the table's order.
    [[nodiscard]] static const std::vector<Column>& columns();

    // Fills every property from the row by column name; a missing row or column reads as empty.
    void read(const RecordSet& records, int row);
};

// A flag is on when its text equals "true" ignoring case; every other text, the empty one
// included, is off. Stored flags are written "True"/"False" or "true"/"false".
[[nodiscard]] bool flagIsOn(const QString& flag);
