#pragma once

#include "core/PackedRows.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The rows of the receiver box, each "name #number#" as ReceiverEntry::text makes it, kept as one UTF-8 text a
// row, packed as PackedRows packs them. Reading tens of thousands of contacts then costs about what stepping
// through them does, and a row becomes a QString only when the box shows, completes or returns it.
class ReceiverRows
{
public:
    ReceiverRows();

    [[nodiscard]] static ReceiverRows fromTexts(const QStringList& texts);

    // Adds the row of one contact from its UTF-8 name and number; a missing one is the empty text.
    void append(QByteArrayView name, QByteArrayView phone);

    [[nodiscard]] qsizetype size() const { return m_rows.size(); }
    [[nodiscard]] bool isEmpty() const { return m_rows.empty(); }
    // The text of a row, counted from 0; row must be below size().
    [[nodiscard]] QString text(qsizetype row) const;
    [[nodiscard]] QStringList toStringList() const;

private:
    PackedRows m_rows;
};
