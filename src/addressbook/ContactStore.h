#pragma once

#include "addressbook/Contact.h"
#include "addressbook/ContactRows.h"

#include <QString>

#include <optional>

class Database;
class Statement;

// The contacts of the address book as the windows list, search and edit them. A contact's group_id holds
// its group's id as decimal text and is always compared and stored as text: a new database declares the
// column without a type and an upgraded one as varchar, and only text matches text in both. Group "1"
// stands for all contacts. Every write is committed as it happens.
class ContactStore
{
public:
    explicit ContactStore(Database& db);

    // The id of the group that lists every contact.
    [[nodiscard]] static QString allContacts() { return QStringLiteral("1"); }

    // The group's contacts ordered by name (byte order); every contact for group "1". None when the
    // statement fails.
    [[nodiscard]] ContactRows list(const QString& groupId) const;
    // The same, but nothing when the statement fails, rather than no rows.
    [[nodiscard]] std::optional<ContactRows> tryList(const QString& groupId) const;
    // The group's contacts whose name, first name or company is like "%text%": "%" and "_" in the text are
    // wildcards, and LIKE ignores the case of A to Z only.
    [[nodiscard]] ContactRows search(const QString& groupId, const QString& text) const;

    // Writes the four visible fields of the contact with that id, as they are.
    [[nodiscard]] bool save(const Contact& contact);
    // A contact with nothing set but its group; its id, or nothing when the insert failed.
    [[nodiscard]] std::optional<qint64> add(const QString& groupId);
    [[nodiscard]] bool remove(qint64 id);

    // The index on group_id that keeps a group's list and the group counts from reading every contact. Made
    // once, the first time it is missing. (There is none on name: the lists sort their rows themselves, and
    // it would make every insert of an import several times dearer.)
    bool prepareIndexes();

    // Reads every row of a stepped "SELECT *" on addressbook; the columns are found by name, because a
    // created and an upgraded table hold them in different orders. Nothing when a step fails.
    [[nodiscard]] static std::optional<ContactRows> read(Statement& query);

private:
    [[nodiscard]] std::optional<ContactRows> select(const QString& sql, const QVariantList& values) const;

    Database& m_db;
};
