#pragma once

#include "core/PackedRows.h"
#include "core/SentMessage.h"

#include <QByteArrayView>
#include <QString>

#include <array>

// The rows of the sent log as the list holds them: a log may have a million rows, packed as PackedRows packs them,
// so that reading a log costs little beyond stepping its statement.
class SentRows
{
public:
    using Field = SentMessage::Field;
    static constexpr int FieldCount = SentMessage::FieldCount;
    // The texts of a row by Field; a null view stands for an unset (NULL) column.
    using Texts = std::array<QByteArrayView, FieldCount>;

    SentRows();

    [[nodiscard]] int size() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] bool empty() const { return m_rows.empty(); }

    // Appends a row with copies of the texts.
    void append(qint64 id, const Texts& texts) { m_rows.append(id, texts); }

    [[nodiscard]] qint64 id(int row) const { return m_rows.id(row); }
    // The text as stored, valid as long as these rows are not changed; empty for an unset column.
    [[nodiscard]] QByteArrayView utf8(int row, Field field) const { return m_rows.utf8(row, field); }
    // Whether the column is unset (NULL) rather than a text, the empty one included.
    [[nodiscard]] bool isNull(int row, Field field) const { return m_rows.isNull(row, field); }
    // The text; an unset column reads as the empty text.
    [[nodiscard]] QString text(int row, Field field) const;
    // The whole row, its texts copied.
    [[nodiscard]] SentMessage message(int row) const;

    // Gives the row a status and status time; its other texts stay as they are.
    void setStatus(int row, const QString& status, const QString& statusTime);

private:
    PackedRows m_rows;
};
