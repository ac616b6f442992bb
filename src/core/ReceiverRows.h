#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// The rows of the receiver box, each "name #number#" as ReceiverEntry::text makes it, kept as one block of
// UTF-8 text. Reading tens of thousands of contacts then costs about what stepping through them does, and a
// row becomes a QString only when the box shows, completes or returns it.
class ReceiverRows
{
public:
    [[nodiscard]] static ReceiverRows fromTexts(const QStringList& texts);

    // Adds the row of one contact from its UTF-8 name and number; a missing one is the empty text.
    void append(QByteArrayView name, QByteArrayView phone);

    [[nodiscard]] qsizetype size() const { return static_cast<qsizetype>(m_ends.size()); }
    [[nodiscard]] bool isEmpty() const { return m_ends.empty(); }
    // The text of a row, counted from 0; row must be below size().
    [[nodiscard]] QString text(qsizetype row) const;
    [[nodiscard]] QStringList toStringList() const;

private:
    QByteArray m_utf8;
    // Where each row ends in m_utf8; a row begins where the one before it ends.
    std::vector<qsizetype> m_ends;
};
