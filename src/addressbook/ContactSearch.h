#pragma once

#include "core/ContactRows.h"
#include "core/ContactStore.h"
#include "core/Database.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The contact list's rows as the address book window lists and searches them while the user types. A
// search gives exactly the rows of ContactStore::search, but rather than have the database step through every
// contact of the group at each keystroke, it picks them from the group's rows as last read: as long as nothing
// in the file has changed since (Database::changeStamp), and as long as the text's LIKE pattern means no more
// than "contains, A to Z in either case" over texts that LIKE reads as they are stored. Anything else the
// database searches, as before. Listing the group again while nothing changed gives the rows as last read.
class ContactSearch
{
public:
    explicit ContactSearch(Database& db);

    // The group's contacts ordered by name, as ContactStore::list; they are kept for the searches and the next
    // listing. For group "1" with counts given, the groups are counted into them when the rows are read, and
    // counts stays empty when they were kept already.
    [[nodiscard]] ContactRows list(const QString& groupId, std::optional<GroupCounts>* counts = nullptr);
    // The group's contacts that match the text, as ContactStore::search.
    [[nodiscard]] ContactRows search(const QString& groupId, const QString& text);

    // The bytes of the text between the pattern's two "%", when LIKE takes them as a plain substring to find;
    // nothing for a text with a wildcard of its own or another character that LIKE reads otherwise.
    [[nodiscard]] static std::optional<QByteArray> plainNeedle(const QString& text);
    // Whether the text contains the needle, A to Z matching a to z as they do in LIKE; the needle is in small
    // letters already.
    [[nodiscard]] static bool contains(QByteArrayView text, QByteArrayView needle);

private:
    // What the group's reading left to search here.
    struct Kept
    {
        QString groupId;
        // The file's stamp from before the reading.
        Database::ChangeStamp stamp;
        // False when a text of the group is not plain UTF-8 (Utf8Bytes::isPlain), which LIKE may read otherwise
        // than stored; until the next change the database searches such a group. Whether each row has one of the
        // searched fields set, so that the empty text finds every row. Both checked while the rows were read.
        SearchedTexts texts;
    };

    // Whether the group's rows as last read are those of the file with that stamp.
    [[nodiscard]] bool isKept(const QString& groupId, const std::optional<Database::ChangeStamp>& stamp) const;

    // Reads the group, and keeps its rows for the searches while the file keeps the stamp.
    [[nodiscard]] std::optional<ContactRows>
    read(const QString& groupId, const std::optional<Database::ChangeStamp>& stamp, GroupCounts* counts = nullptr);

    Database& m_db;
    ContactStore m_store;
    std::optional<Kept> m_kept;
    ContactRows m_rows;
};
