#pragma once

#include "core/Contact.h"
#include "core/ContactGroups.h"
#include "core/ContactRows.h"
#include "core/ReceiverRows.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

class Database;
class Statement;

// What a reading found of the texts that a search looks in (name, first name and company), checked on the way while
// the texts are at hand: whether each is plain UTF-8 (Utf8Bytes::isPlain), and whether each row has one set.
struct SearchedTexts
{
    // The fields that a search looks in.
    static constexpr std::array<ContactRows::Field, 3> fields = {ContactRows::Name, ContactRows::FirstName,
                                                                 ContactRows::Company};

    // Takes one row's texts into account (a null view is an unset field).
    void check(const std::array<QByteArrayView, ContactRows::FieldCount>& texts);

    bool plain = true;
    bool everyRowHasOne = true;
};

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
    // The same, but nothing when the statement fails, rather than no rows. For group "1" with counts given, the
    // groups are counted on the way, as ContactGroups::count() counts them; with searched given, the searched texts
    // are checked on the way.
    [[nodiscard]] std::optional<ContactRows> tryList(const QString& groupId, GroupCounts* counts = nullptr,
                                                     SearchedTexts* searched = nullptr) const;
    // The group's contacts whose name, first name or company is like "%text%": "%" and "_" in the text are
    // wildcards, and LIKE ignores the case of A to Z only.
    [[nodiscard]] ContactRows search(const QString& groupId, const QString& text) const;

    // The contact with that id as stored: one row, or none where there is no such contact. Nothing when the
    // statement fails.
    [[nodiscard]] std::optional<ContactRows> find(qint64 id) const;

    // Writes the four visible fields of the contact with that id, as they are.
    [[nodiscard]] bool save(const Contact& contact);
    // A contact with nothing set but its group; its id, or nothing when the insert failed.
    [[nodiscard]] std::optional<qint64> add(const QString& groupId);
    [[nodiscard]] bool remove(qint64 id);

    // What a reading of the whole table leaves decrypted behind it: as many of its pages as the database's large
    // cache holds, or only what SQLite's own small cache keeps (where the memory counts more than the next reading).
    enum class Pages
    {
        Kept,
        Released
    };
    // The receiver box's rows: one per contact, in the order the table gives them (the order in which the
    // contacts were added), every group, no filter. None when the statement fails, which is reported nowhere.
    [[nodiscard]] ReceiverRows receivers(Pages pages = Pages::Kept) const;

    // The export's rows of the group (every contact for group "1"), stepped by the caller: the columns name,
    // first_name, company, phone and group_id, in the order the table gives them. Nothing when the statement
    // cannot be prepared.
    [[nodiscard]] std::unique_ptr<Statement> exportRows(const QString& groupId) const;

    // Stores the rows of an import: a statement for one row and one for rowsPerInsert rows, each prepared
    // once and run as often as there are rows. Every text is bound where it lies, without a copy.
    class Inserter
    {
    public:
        // Rows per statement: a statement costs far more than a row (among other things it writes the table's
        // id counter anew), and 32 rows of five values stay far below the database's limit of values per
        // statement.
        static constexpr int rowsPerInsert = 32;

        explicit Inserter(Database& db);
        ~Inserter();

        // Whether a row can be stored at all, and whether rowsPerInsert rows can be at once.
        [[nodiscard]] bool isValid() const;
        [[nodiscard]] bool canInsertMany() const;
        // Stores count rows (1 or rowsPerInsert) from first on, each with the group id as it is; false when the
        // database refused them, and then none of them is stored.
        [[nodiscard]] bool insert(const ContactRows& rows, int first, int count, QByteArrayView group);

    private:
        std::unique_ptr<Statement> m_one;
        std::unique_ptr<Statement> m_many;
    };

    // Reads every row of a stepped "SELECT *" on addressbook; the columns are found by name, because a
    // created and an upgraded table hold them in different orders. Nothing when a step fails. With counts given,
    // the rows are counted into them by group_id; with searched given, the searched texts are checked into it.
    [[nodiscard]] static std::optional<ContactRows> read(Statement& query, GroupCounts* counts = nullptr,
                                                         SearchedTexts* searched = nullptr);

private:
    [[nodiscard]] ReceiverRows readReceivers() const;
    [[nodiscard]] std::optional<ContactRows> select(const QString& sql, const QVariantList& values,
                                                    GroupCounts* counts = nullptr,
                                                    SearchedTexts* searched = nullptr) const;

    Database& m_db;
};
