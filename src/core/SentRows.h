#pragma once

#include "core/SentMessage.h"
#include "platform/LargeBlock.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The rows of the sent log as the list holds them. A log may have a million rows: their texts stay in the UTF-8
// the database gives, packed row after row into large blocks that never move once written, and a row's entry is
// 16 bytes, kept in blocks as well. Nothing is allocated per row, and a text becomes a QString only when a cell
// that shows it is painted, so that reading a log costs little beyond stepping its statement.
class SentRows
{
public:
    using Field = SentMessage::Field;
    static constexpr int FieldCount = SentMessage::FieldCount;
    // The texts of a row by Field; a null view stands for an unset (NULL) column.
    using Texts = std::array<QByteArrayView, FieldCount>;

    SentRows();
    SentRows(SentRows&& other) noexcept;
    SentRows& operator=(SentRows&& other) noexcept;
    ~SentRows();

    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }

    // Appends a row with copies of the texts.
    void append(qint64 id, const Texts& texts);

    [[nodiscard]] qint64 id(int row) const { return at(row).id; }
    // The text as stored, valid as long as these rows are not changed; empty for an unset column.
    [[nodiscard]] QByteArrayView utf8(int row, Field field) const;
    // Whether the column is unset (NULL) rather than a text, the empty one included.
    [[nodiscard]] bool isNull(int row, Field field) const;
    // The text; an unset column reads as the empty text.
    [[nodiscard]] QString text(int row, Field field) const;
    // The whole row, its texts copied.
    [[nodiscard]] SentMessage message(int row) const;

    // Gives the row a status and status time; its other texts stay as they are.
    void setStatus(int row, const QString& status, const QString& statusTime);

private:
    struct Row
    {
        qint64 id = 0;
        // The row's record in a block: its Header, then its texts one after the other.
        const char* record = nullptr;
    };
    struct Header
    {
        // Where each text ends, counted from the first text's start.
        std::array<std::uint32_t, FieldCount> ends;
        // Bit 1 << field set for each unset column.
        std::uint32_t nulls;
    };

    // The entries fill one block after the other; a block holds a power of two of them.
    static constexpr int rowsPerBlockShift = 17;
    static constexpr int rowsPerBlock = 1 << rowsPerBlockShift;

    [[nodiscard]] const Row& at(int row) const
    {
        return reinterpret_cast<const Row*>(
            m_rowBlocks[static_cast<size_t>(row >> rowsPerBlockShift)].data())[row & (rowsPerBlock - 1)];
    }
    [[nodiscard]] Row& at(int row)
    {
        return reinterpret_cast<Row*>(
            m_rowBlocks[static_cast<size_t>(row >> rowsPerBlockShift)].data())[row & (rowsPerBlock - 1)];
    }
    [[nodiscard]] Header header(int row) const;
    // Writes the texts into the last block, or a new one, and returns where their record starts.
    [[nodiscard]] const char* store(const Texts& texts);

    int m_size = 0;
    std::vector<LargeBlock> m_rowBlocks;
    std::vector<LargeBlock> m_blocks;
    // The free room at the end of the last block.
    char* m_free = nullptr;
    std::size_t m_freeBytes = 0;
};
