#pragma once

#include "core/SharedArray.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The rows of the receiver box, each "name #number#" as ReceiverEntry::text makes it, kept as one block of
// UTF-8 text. Reading tens of thousands of contacts then costs about what stepping through them does, and a
// row becomes a QString only when the box shows, completes or returns it.
class ReceiverRows
{
public:
    [[nodiscard]] static ReceiverRows fromTexts(const QStringList& texts);

    // Adds the row of one contact from its UTF-8 name and number; a missing one is the empty text.
    void append(QByteArrayView name, QByteArrayView phone);

    [[nodiscard]] qsizetype size() const { return m_ends.size(); }
    [[nodiscard]] bool isEmpty() const { return m_ends.empty(); }
    // The text of a row, counted from 0; row must be below size().
    [[nodiscard]] QString text(qsizetype row) const;
    [[nodiscard]] QStringList toStringList() const;

private:
    // On huge pages only from 4 MB on, as at a million contacts, where the memory taken page by page was what
    // filling the box cost most: the tens of thousands of a usual address book stay on the heap, as the start's
    // memory counts every page a huge one would add.
    static constexpr size_t hugeFrom = size_t(4) << 20;

    SharedArray<char, hugeFrom> m_utf8;
    // Where each row ends in m_utf8; a row begins where the one before it ends.
    SharedArray<qsizetype, hugeFrom> m_ends;
};
