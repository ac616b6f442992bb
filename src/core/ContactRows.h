#pragma once

#include "core/Contact.h"
#include "core/PackedRows.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Contacts as the contact list holds them: rows of four UTF-8 texts and an id, packed as PackedRows packs them.
// Tens of thousands of contacts are so read, replaced and freed with few allocations and little memory touched,
// which is what reading them costs most. A copy shares the texts and the rows with the original, and so a search's
// result and the whole group cost a row each at most, however long their texts.
class ContactRows
{
public:
    ContactRows();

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
    [[nodiscard]] qint64 id(int row) const { return m_rows.id(row); }
    [[nodiscard]] QString field(int row, Field field) const;
    // The text as stored, UTF-8; valid as long as these rows.
    [[nodiscard]] QByteArrayView utf8(int row, Field field) const { return m_rows.utf8(row, field); }
    // Whether the field is unset (NULL) rather than a text, the empty one included.
    [[nodiscard]] bool isNull(int row, Field field) const { return m_rows.isNull(row, field); }
    [[nodiscard]] Contact contact(int row) const;

    void append(const Contact& contact);
    void appendUtf8(qint64 id, const std::array<QByteArrayView, FieldCount>& fields) { m_rows.append(id, fields); }
    // Appends copies of all rows of other.
    void appendAll(const ContactRows& other);
    // Appends all rows of other, taking over its blocks rather than copying their texts.
    void appendAll(ContactRows&& other);
    // The rows for which keep(texts, nulls) holds, in their order: texts are the row's UTF-8 texts by Field,
    // nulls has bit 1 << field set for each unset one. Made for going through a million rows at a keystroke:
    // nothing is converted, the kept rows share their texts with these, and when every row is kept, the rows too.
    template <typename Keep> [[nodiscard]] ContactRows filtered(Keep keep) const
    {
        std::vector<std::uint32_t> picked;
        m_rows.forEach<FieldCount>(
            [&](qsizetype row, const std::array<QByteArrayView, FieldCount>& texts, std::uint32_t nulls) {
                if (keep(texts, static_cast<std::uint8_t>(nulls)))
                    picked.push_back(static_cast<std::uint32_t>(row));
                return true;
            });
        if (picked.size() == static_cast<size_t>(m_rows.size()))
            return *this;
        return ContactRows(m_rows.picked(picked));
    }
    void insert(int position, const Contact& contact);
    void setField(int row, Field field, const QString& text);
    void remove(int row) { m_rows.remove(row); }
    // Orders the rows by name as the database orders text: unset names first, then by the bytes of the
    // UTF-8 text (capitals before small letters, umlauts after z); equal names keep their order.
    void sortByName();

private:
    explicit ContactRows(PackedRows rows);

    PackedRows m_rows;
};
