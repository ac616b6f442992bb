#pragma once

#include "core/SharedArray.h"
#include "platform/LargeBlock.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Rows of UTF-8 texts, as the contact list, the receiver box and the sent log hold them: tens of thousands to a
// million rows, read from the database, shown a cell at a time. The texts stay in the UTF-8 the database gives.
// A row's texts are one record (the length of each text, then the texts one after the other) packed after the
// record before it into large blocks that never move once written; the row itself is a pointer to its record,
// with its id beside it where the owner keeps ids. Nothing is allocated per row, and a text becomes a QString only
// when it is shown, so that reading the rows costs little beyond stepping the statement.
// A copy shares the rows and the blocks with the original. The rows are copied only when one side changes them
// (an implicitly shared list), the texts never: a row added or changed writes its record into space that only one
// side writes to. A search's result so costs a row each, however long its texts.
// Threads, as with SharedArray: a copy may go to another thread (the import hands one to its worker); one object is
// never used by two threads at once. Two sides that share a block never write the same bytes: a copy starts a block
// of its own for what it adds, and what the original adds lies past every record the copy knows.
class PackedRows
{
public:
    enum class Ids
    {
        Kept,
        None
    };

    // The most texts a row may have: one bit each tells the unset ones.
    static constexpr int maxFields = 32;

    // Rows of fieldCount texts each; the lists of rows and the blocks of texts lie on huge pages from hugeFrom
    // bytes on.
    PackedRows(int fieldCount, Ids ids, std::size_t hugeFrom);
    PackedRows(const PackedRows& other);
    PackedRows& operator=(const PackedRows& other);
    PackedRows(PackedRows&& other) noexcept;
    PackedRows& operator=(PackedRows&& other) noexcept;
    ~PackedRows();

    [[nodiscard]] qsizetype size() const { return m_records.size(); }
    [[nodiscard]] bool empty() const { return m_records.empty(); }
    [[nodiscard]] qint64 id(qsizetype row) const
    {
        Q_ASSERT(m_ids.size() == m_records.size());
        return m_ids.at(row);
    }
    // The text as stored, valid as long as these rows or a copy of them; empty for an unset one.
    [[nodiscard]] QByteArrayView utf8(qsizetype row, int field) const
    {
        Q_ASSERT(field >= 0 && field < m_fieldCount);
        const char* const record = m_records.at(row);
        const char* text = record + headerBytes();
        for (int f = 0; f < field; ++f)
            text += length(record, f);
        return {text, length(record, field)};
    }
    // Whether the field is unset (NULL) rather than a text, the empty one included.
    [[nodiscard]] bool isNull(qsizetype row, int field) const
    {
        Q_ASSERT(field >= 0 && field < m_fieldCount);
        return storedLength(m_records.at(row), field) == unset;
    }

    // The texts are copied; a null view stands for an unset field. Rows without ids ignore the id.
    template <std::size_t N> void append(qint64 id, const std::array<QByteArrayView, N>& texts)
    {
        m_records.push_back(store(texts));
        if (m_keepsIds)
            m_ids.push_back(id);
    }
    template <std::size_t N> void insert(qsizetype position, qint64 id, const std::array<QByteArrayView, N>& texts)
    {
        m_records.insert(position, store(texts));
        if (m_keepsIds)
            m_ids.insert(position, id);
    }
    // Appends a row of set texts of these lengths, not yet written: where they lie, one after the other, to be
    // written before anything else is done with the rows. For a row put together from pieces, copied once.
    template <std::size_t N> [[nodiscard]] char* extend(qint64 id, const std::array<qsizetype, N>& lengths)
    {
        Q_ASSERT(static_cast<int>(N) == m_fieldCount);
        std::array<std::uint32_t, N> stored;
        std::size_t bytes = sizeof stored;
        for (std::size_t f = 0; f < N; ++f) {
            Q_ASSERT(lengths[f] >= 0 && static_cast<std::size_t>(lengths[f]) < unset);
            stored[f] = static_cast<std::uint32_t>(lengths[f]);
            bytes += stored[f];
        }
        char* const record = place(bytes);
        std::memcpy(record, stored.data(), sizeof stored);
        m_records.push_back(record);
        if (m_keepsIds)
            m_ids.push_back(id);
        return record + sizeof stored;
    }
    // Gives the row new texts; the old ones stay unused until the rows are replaced. The texts may be the row's own.
    template <std::size_t N> void replace(qsizetype row, const std::array<QByteArrayView, N>& texts)
    {
        // Read where they lie: the new record goes after them, never over them.
        const char* const record = store(texts);
        m_records[row] = record;
    }
    void remove(qsizetype row);
    // Appends all rows of other, taking over its blocks rather than copying their texts; other is left empty.
    void appendAll(PackedRows&& other);
    // The rows at these places, in this order, sharing their texts with these.
    [[nodiscard]] PackedRows picked(std::span<const std::uint32_t> rows) const;
    // Puts the rows in a new order: row i becomes the one at from[i]. Takes each place of from as done by making
    // it point to itself.
    void reorder(std::span<std::uint32_t> from);

    // Calls visit(row, texts, nulls) for the rows in their order while it returns true; false when it stopped.
    // texts are the row's N texts, nulls has bit 1 << field set for each unset one. Made for going through a
    // million rows at a keystroke: nothing is converted or copied.
    template <std::size_t N, typename Visit> bool forEach(Visit visit) const
    {
        Q_ASSERT(static_cast<int>(N) == m_fieldCount);
        // Sorted rows find their records all over the blocks: asking for those of rows further on ahead of time
        // lets the memory fetch them meanwhile rather than one after the other.
        constexpr qsizetype ahead = 16;
        const char* const* const records = m_records.constData();
        const qsizetype count = m_records.size();
        std::array<QByteArrayView, N> texts;
        for (qsizetype i = 0; i < count; ++i) {
#if defined(__GNUC__)
            if (i + ahead < count) {
                // A record of a contact spans two cache lines as often as not.
                __builtin_prefetch(records[i + ahead]);
                __builtin_prefetch(records[i + ahead] + 64);
            }
#endif
            std::array<std::uint32_t, N> lengths;
            std::memcpy(lengths.data(), records[i], sizeof lengths);
            const char* text = records[i] + sizeof lengths;
            std::uint32_t nulls = 0;
            for (std::size_t f = 0; f < N; ++f) {
                const bool isUnset = lengths[f] == unset;
                nulls |= static_cast<std::uint32_t>(isUnset) << f;
                const std::uint32_t bytes = isUnset ? 0 : lengths[f];
                texts[f] = QByteArrayView(text, bytes);
                text += bytes;
            }
            if (!visit(i, std::as_const(texts), nulls))
                return false;
        }
        return true;
    }

private:
    // The length stored for an unset field.
    static constexpr std::uint32_t unset = std::numeric_limits<std::uint32_t>::max();

    [[nodiscard]] std::size_t headerBytes() const
    {
        return sizeof(std::uint32_t) * static_cast<std::size_t>(m_fieldCount);
    }
    [[nodiscard]] static std::uint32_t storedLength(const char* record, int field)
    {
        std::uint32_t bytes = 0;
        std::memcpy(&bytes, record + sizeof bytes * static_cast<std::size_t>(field), sizeof bytes);
        return bytes;
    }
    [[nodiscard]] static qsizetype length(const char* record, int field)
    {
        const std::uint32_t bytes = storedLength(record, field);
        return bytes == unset ? 0 : static_cast<qsizetype>(bytes);
    }
    // Writes the texts as a record (their lengths, then the texts) and returns where it starts.
    template <std::size_t N> [[nodiscard]] const char* store(const std::array<QByteArrayView, N>& texts)
    {
        Q_ASSERT(static_cast<int>(N) == m_fieldCount);
        std::array<std::uint32_t, N> lengths;
        std::size_t bytes = sizeof lengths;
        for (std::size_t f = 0; f < N; ++f) {
            Q_ASSERT(static_cast<std::size_t>(texts[f].size()) < unset);
            lengths[f] = texts[f].isNull() ? unset : static_cast<std::uint32_t>(texts[f].size());
            bytes += static_cast<std::size_t>(texts[f].size());
        }
        char* const record = place(bytes);
        std::memcpy(record, lengths.data(), sizeof lengths);
        char* at = record + sizeof lengths;
        for (const QByteArrayView& text : texts) {
            if (!text.isEmpty())
                std::memcpy(at, text.data(), static_cast<std::size_t>(text.size()));
            at += text.size();
        }
        return record;
    }
    // Room for that many bytes at the free end of the last block these rows filled, or in a new block.
    [[nodiscard]] char* place(std::size_t bytes)
    {
        if (bytes > m_freeBytes)
            return placeInNewBlock(bytes);
        char* const at = m_free;
        m_free += bytes;
        m_freeBytes -= bytes;
        return at;
    }
    [[nodiscard]] char* placeInNewBlock(std::size_t bytes);

    int m_fieldCount;
    std::size_t m_hugeFrom;
    bool m_keepsIds;
    SharedArray<const char*> m_records;
    SharedArray<qint64> m_ids;
    std::vector<std::shared_ptr<LargeBlock>> m_blocks;
    // The free end of the block these rows write into, and that block's size. A copy has none: it writes into a
    // block of its own, and so never where the rows it shares a block with write.
    char* m_free = nullptr;
    std::size_t m_freeBytes = 0;
    std::size_t m_freeBlockBytes = 0;
};
