#pragma once

#include <QString>

// The update information the service publishes: one text whose fields are separated by ";". Nothing is
// trimmed: a blank or a line end belongs to the field it stands in, and a field the text does not reach
// is empty.
struct UpdateInfo
{
    // Field 1: the published version, written like VersionText().
    QString version;
    // Field 2: the address of the new version's disk image.
    QString downloadAddress;
    // Field 3: kept with the rest, read by nothing.
    QString executable;

    [[nodiscard]] static UpdateInfo read(const QString& text);
    // Field n (from 1) of text; empty when the text has fewer fields.
    [[nodiscard]] static QString field(const QString& text, int n);
    // Whether the published version text names another version than the installed one. The texts are
    // never read as numbers: any difference but letter case counts, an older version as well.
    [[nodiscard]] static bool differs(const QString& published, const QString& installed);
};
