#pragma once

#include "core/Contact.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

// Contacts as the contact list holds them. The texts are kept as the database gives them, in UTF-8, packed
// into a few large blocks that are never moved once written, and a row is 40 bytes; a text becomes a QString
// only when a cell is shown. Tens of thousands of contacts are so read, replaced and freed with few
// allocations and little memory touched, which is what reading them costs most.
class ContactRows
{
public:
    enum Field
    {
        Name,
        FirstName,
        Company,
        Phone,
        FieldCount
    };

    [[nodiscard]] int size() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] bool empty() const { return m_rows.empty(); }
    [[nodiscard]] qint64 id(int row) const { return at(row).id; }
    [[nodiscard]] QString field(int row, Field field) const;
    // The text as stored, UTF-8; valid as long as these rows.
    [[nodiscard]] QByteArrayView utf8(int row, Field field) const;
    // Whether the field is unset (NULL) rather than a text, the empty one included.
    [[nodiscard]] bool isNull(int row, Field field) const { return (at(row).nulls & (1u << field)) != 0; }
    [[nodiscard]] Contact contact(int row) const;

    void append(const Contact& contact);
    void appendUtf8(qint64 id, const std::array<QByteArrayView, FieldCount>& fields);
    // Appends copies of all rows of other.
    void appendAll(const ContactRows& other);
    // Appends all rows of other, taking over its blocks rather than copying their texts.
    void appendAll(ContactRows&& other);
    // The same rows, copied block by block.
    [[nodiscard]] ContactRows copy() const;
    // Copies of the rows for which keep(texts, nulls) holds, in their order: texts are the row's UTF-8 texts by
    // Field, nulls has bit 1 << field set for each unset one. Made for going through tens of thousands of
    // rows at a keystroke: nothing is converted, and a kept row is copied in one piece.
    template <typename Keep> [[nodiscard]] ContactRows filtered(Keep keep) const
    {
        ContactRows kept;
        forEach([&](const Row& r, const std::array<QByteArrayView, FieldCount>& texts) {
            if (keep(texts, r.nulls))
                kept.appendCopy(r, texts[0].data());
            return true;
        });
        return kept;
    }
    // Whether test(texts, nulls) holds for every row, as for filtered().
    template <typename Test> [[nodiscard]] bool all(Test test) const
    {
        return forEach(
            [&](const Row& r, const std::array<QByteArrayView, FieldCount>& texts) { return test(texts, r.nulls); });
    }
    void insert(int position, const Contact& contact);
    void setField(int row, Field field, const QString& text);
    void remove(int row);
    // Orders the rows by name as the database orders text: unset names first, then by the bytes of the
    // UTF-8 text (capitals before small letters, umlauts after z); equal names keep their order.
    void sortByName();

private:
    // A row's four texts lie one after the other in one block.
    struct Row
    {
        qint64 id = 0;
        int block = 0;
        int start = 0;
        std::array<int, FieldCount> lengths{};
        // One bit per field that is unset (NULL), not the empty text. The database orders an unset name first,
        // and LIKE finds no unset field.
        std::uint8_t nulls = 0;
    };
    struct Block
    {
        std::unique_ptr<char[]> bytes;
        qsizetype size = 0;
        qsizetype used = 0;
    };

    [[nodiscard]] const Row& at(int row) const { return m_rows.at(static_cast<size_t>(row)); }
    // Writes the texts into the last block, or a new one, and returns their row.
    [[nodiscard]] Row store(qint64 id, const std::array<QByteArrayView, FieldCount>& fields);
    [[nodiscard]] Row store(const Contact& contact);
    // Calls visit(row, texts) for the rows in their order while it returns true; false when it stopped.
    template <typename Visit> bool forEach(Visit visit) const
    {
        std::array<QByteArrayView, FieldCount> texts;
        for (const Row& r : m_rows) {
            const char* text = m_blocks[static_cast<size_t>(r.block)].bytes.get() + r.start;
            for (size_t f = 0; f < texts.size(); ++f) {
                texts[f] = QByteArrayView(text, r.lengths[f]);
                text += r.lengths[f];
            }
            if (!visit(r, std::as_const(texts)))
                return false;
        }
        return true;
    }
    // Appends a row of other rows whose texts begin at text.
    void appendCopy(const Row& row, const char* text);
    // The last block, or a new one, with room for that many bytes more.
    [[nodiscard]] Block& room(qsizetype bytes);

    // A deque grows without moving the rows it holds.
    std::deque<Row> m_rows;
    std::vector<Block> m_blocks;
};
