#pragma once

#include <QString>

class Database;

// Writes the contacts of one group, or all of them, to a text file: one line per contact in the order the
// database gives them, each of surname, first name, company and number followed by the delimiter (four
// delimiters a line), then "\n". Values are written unchanged in UTF-8; nothing is quoted or escaped, and the
// group is not written. The file is replaced only once every line has been written, so a failure leaves an
// older file as it was.
class ContactExport
{
public:
    enum class Result
    {
        Written,
        // The contacts could not be read; nothing was written.
        QueryFailed,
        // The file could not be created or written; an older file is unchanged.
        FileFailed,
    };

    explicit ContactExport(Database& db);

    // The delimiter for the text of the delimiter box: one tab for "Tabulator" in any letter case, else the
    // text itself, which may be longer than one character or empty.
    [[nodiscard]] static QString delimiterFor(const QString& boxText);

    // groupId "1" exports every contact, whatever its group.
    [[nodiscard]] Result write(const QString& file, const QString& groupId, const QString& delimiter);

private:
    Database& m_db;
};
