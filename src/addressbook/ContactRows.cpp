/*
 * Stores contact texts as UTF-8 in large shared blocks, so a row is only a small record of its id,
 * block, start and text lengths. store() writes the texts of a row one behind the other into the
 * last block, and utf8() finds them again from the start and the lengths. Sorting and removing
 * touch only the records; bytes once written are not moved or reused, so removing or editing rows
 * frees no memory here.
 */
#include "addressbook/ContactRows.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// 64 KB: small enough to come from the heap rather than from a mapping of its own.
constexpr qsizetype blockBytes = 64 * 1024;

} // namespace

QString ContactRows::field(int row, Field field) const
{
    const QByteArrayView text = utf8(row, field);
    return text.isEmpty() ? QString() : QString::fromUtf8(text);
}

QByteArrayView ContactRows::utf8(int row, Field field) const
{
    const Row& r = at(row);
    const int length = r.lengths[field];
    if (length == 0)
        return QByteArrayView("", 0);
    // Adds up the lengths of the texts before this one: with start 100 and lengths 5, 4, 0 and 7,
    // the fourth text begins at 109.
    const int offset = std::accumulate(r.lengths.begin(), r.lengths.begin() + field, r.start);
    return QByteArrayView(m_blocks[static_cast<size_t>(r.block)].bytes.get() + offset, length);
}

Contact ContactRows::contact(int row) const
{
    return {id(row), field(row, Name), field(row, FirstName), field(row, Company), field(row, Phone)};
}

void ContactRows::append(const Contact& contact)
{
    m_rows.push_back(store(contact));
}

void ContactRows::appendAll(const ContactRows& other)
{
    for (int row = 0; row < other.size(); ++row)
        m_rows.push_back(store(other.id(row), {other.utf8(row, Name), other.utf8(row, FirstName),
                                               other.utf8(row, Company), other.utf8(row, Phone)}));
}

void ContactRows::insert(int position, const Contact& contact)
{
    m_rows.insert(m_rows.begin() + position, store(contact));
}

void ContactRows::appendUtf8(qint64 id, const std::array<QByteArrayView, FieldCount>& fields)
{
    m_rows.push_back(store(id, fields));
}

void ContactRows::setField(int row, Field field, const QString& text)
{
    // The row's texts are written anew after the others; the old ones stay unused until the rows are replaced.
    std::array<QByteArray, FieldCount> utf8;
    // A row has a single start, so its texts must lie side by side and all four are written again,
    // even if one changed.
    for (int f = 0; f < FieldCount; ++f)
        utf8[static_cast<size_t>(f)] = (f == field ? text : this->field(row, static_cast<Field>(f))).toUtf8();
    Row& r = m_rows.at(static_cast<size_t>(row));
    r = store(r.id, {utf8[0], utf8[1], utf8[2], utf8[3]});
}

void ContactRows::remove(int row)
{
    m_rows.erase(m_rows.begin() + row);
}

void ContactRows::sortByName()
{
    // The name is the first text of a row, so it begins at the start itself.
    const auto name = [this](const Row& r) {
        return QByteArrayView(m_blocks[static_cast<size_t>(r.block)].bytes.get() + r.start, r.lengths[Name]);
    };
    std::vector<Row> sorted(m_rows.begin(), m_rows.end());
    // Byte by byte as unsigned values, the shorter text first where one begins the other: SQLite's BINARY order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Row& a, const Row& b) {
        // Rows with a null name come before all others, including those with an empty one; two
        // such rows keep their order.
        if (a.nullName != b.nullName)
            return a.nullName;
        return name(a) < name(b);
    });
    m_rows.assign(sorted.begin(), sorted.end());
}

ContactRows::Row ContactRows::store(const Contact& contact)
{
    const std::array<QByteArray, FieldCount> utf8 = {contact.name.toUtf8(), contact.first_name.toUtf8(),
                                                     contact.company.toUtf8(), contact.phone.toUtf8()};
    return store(contact.id, {utf8[0], utf8[1], utf8[2], utf8[3]});
}

ContactRows::Row ContactRows::store(qint64 id, const std::array<QByteArrayView, FieldCount>& fields)
{
    qsizetype total = 0;
    for (const QByteArrayView& text : fields)
        total += text.size();
    // A row names one block, so its texts never span two: with 36 bytes free and 60 needed, a new
    // block is begun and the 36 stay unused. The test for no blocks gives back() a block even when
    // all texts are empty.
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < total) {
        // Texts longer than a block get a block of their own size.
        const qsizetype size = std::max(blockBytes, total);
        m_blocks.push_back({std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size)), size, 0});
    }
    Block& block = m_blocks.back();
    Row row;
    row.id = id;
    row.nullName = fields[Name].isNull();
    row.block = static_cast<int>(m_blocks.size()) - 1;
    row.start = static_cast<int>(block.used);
    for (int f = 0; f < FieldCount; ++f) {
        const QByteArrayView text = fields[static_cast<size_t>(f)];
        // An empty view may hold a null pointer, which memcpy() must not be given even for zero
        // bytes.
        if (!text.isEmpty())
            std::memcpy(block.bytes.get() + block.used, text.data(), static_cast<size_t>(text.size()));
        block.used += text.size();
        row.lengths[static_cast<size_t>(f)] = static_cast<int>(text.size());
    }
    return row;
}
