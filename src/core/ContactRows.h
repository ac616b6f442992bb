#pragma once

#include "core/Contact.h"
#include "core/SharedArray.h"
#include "platform/LargeBlock.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Contacts as the contact list holds them. The texts are kept as the database gives them, in UTF-8, packed
// into a few large blocks that are never moved once written, and a row is 40 bytes; a text becomes a QString
// only when a cell is shown. Tens of thousands of contacts are so read, replaced and freed with few
// allocations and little memory touched, which is what reading them costs most.
// A copy shares the texts and the rows with the original: the rows are copied only when one side changes them
// (an implicitly shared list), and the texts never, since new texts go into a block that only one side holds.
// A search's result and the whole group so cost a row each at most, however long their texts.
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
    // The rows for which keep(texts, nulls) holds, in their order: texts are the row's UTF-8 texts by Field,
    // nulls has bit 1 << field set for each unset one. Made for going through a million rows at a keystroke:
    // nothing is converted, the kept rows share their texts with these, and when every row is kept, the rows too.
    template <typename Keep> [[nodiscard]] ContactRows filtered(Keep keep) const
    {
        std::vector<std::uint32_t> picked;
        std::uint32_t row = 0;
        forEach([&](const Row& r, const std::array<QByteArrayView, FieldCount>& texts) {
            if (keep(texts, r.nulls))
                picked.push_back(row);
            ++row;
            return true;
        });
        if (picked.size() == static_cast<size_t>(m_rows.size()))
            return *this;
        ContactRows kept;
        kept.m_blocks = m_blocks;
        kept.m_rows.reserve(static_cast<qsizetype>(picked.size()));
        for (const std::uint32_t at : picked)
            kept.m_rows.push_back(m_rows.at(at));
        return kept;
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
        LargeBlock bytes;
        qsizetype used = 0;
    };

    [[nodiscard]] const Row& at(int row) const { return m_rows.at(row); }
    // Writes the texts into the last block, or a new one, and returns their row.
    [[nodiscard]] Row store(qint64 id, const std::array<QByteArrayView, FieldCount>& fields);
    [[nodiscard]] Row store(const Contact& contact);
    [[nodiscard]] const char* textsOf(const Row& r) const
    {
        return m_blocks[static_cast<size_t>(r.block)]->bytes.data() + r.start;
    }
    // Calls visit(row, texts) for the rows in their order while it returns true; false when it stopped.
    template <typename Visit> bool forEach(Visit visit) const
    {
        // Sorted rows find their texts all over the blocks: asking for those of rows further on ahead of time
        // lets the memory fetch them meanwhile rather than one after the other.
        constexpr qsizetype ahead = 16;
        const Row* const rows = m_rows.constData();
        const qsizetype count = m_rows.size();
        std::array<QByteArrayView, FieldCount> texts;
        for (qsizetype i = 0; i < count; ++i) {
            const Row& r = rows[i];
#if defined(__GNUC__)
            if (i + ahead < count)
                __builtin_prefetch(textsOf(rows[i + ahead]));
#endif
            const char* text = textsOf(r);
            for (size_t f = 0; f < texts.size(); ++f) {
                texts[f] = QByteArrayView(text, r.lengths[f]);
                text += r.lengths[f];
            }
            if (!visit(r, std::as_const(texts)))
                return false;
        }
        return true;
    }
    // The last block, or a new one, with room for that many bytes more; never a block shared with other rows.
    [[nodiscard]] Block& room(qsizetype bytes);

    SharedArray<Row> m_rows;
    std::vector<std::shared_ptr<Block>> m_blocks;
};
