#pragma once

#include "addressbook/Contact.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <deque>
#include <memory>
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
    [[nodiscard]] Contact contact(int row) const;

    void append(const Contact& contact);
    void appendUtf8(qint64 id, const std::array<QByteArrayView, FieldCount>& fields);
    // Appends copies of all rows of other.
    void appendAll(const ContactRows& other);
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
        // The name is unset (NULL), not the empty text: the database orders it first.
        bool nullName = false;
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

    // A deque grows without moving the rows it holds.
    std::deque<Row> m_rows;
    std::vector<Block> m_blocks;
};
