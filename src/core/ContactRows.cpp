#include "core/ContactRows.h"

#include <algorithm>
#include <cstring>
#include <iterator>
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

void ContactRows::appendAll(ContactRows&& other)
{
    const auto blocks = static_cast<int>(m_blocks.size());
    m_blocks.insert(m_blocks.end(), std::make_move_iterator(other.m_blocks.begin()),
                    std::make_move_iterator(other.m_blocks.end()));
    for (Row row : other.m_rows) {
        row.block += blocks;
        m_rows.push_back(row);
    }
    other = ContactRows();
}

ContactRows ContactRows::copy() const
{
    ContactRows copied;
    copied.m_rows = m_rows;
    copied.m_blocks.reserve(m_blocks.size());
    for (const Block& block : m_blocks) {
        copied.m_blocks.push_back(
            {std::make_unique_for_overwrite<char[]>(static_cast<size_t>(block.size)), block.size, block.used});
        if (block.used > 0)
            std::memcpy(copied.m_blocks.back().bytes.get(), block.bytes.get(), static_cast<size_t>(block.used));
    }
    return copied;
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
    // Moving 40-byte rows and looking up both names at each comparison cost more than reading the rows: what is
    // sorted is a small key per row, with its name's first eight bytes as one number, and only names that begin
    // alike are compared byte by byte.
    struct Key
    {
        std::uint64_t prefix;
        const char* name;
        std::uint32_t length;
        std::uint32_t position;
        bool unset;
    };
    std::vector<Key> keys;
    keys.reserve(m_rows.size());
    for (const Row& r : m_rows) {
        const char* name = m_blocks[static_cast<size_t>(r.block)].bytes.get() + r.start;
        const int length = r.lengths[Name];
        // Big-endian and padded with zero bytes: the numbers order as the bytes do, a shorter name first.
        std::uint64_t prefix = 0;
        for (int i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < length ? static_cast<unsigned char>(name[i]) : 0u);
        keys.push_back({prefix, name, static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(keys.size()),
                        (r.nulls & (1u << Name)) != 0});
    }
    // Byte by byte as unsigned values, the shorter text first where one begins the other: SQLite's BINARY order.
    // Equal names keep their order, as the position decides between them.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.unset != b.unset)
            return a.unset;
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        // The first eight bytes, or all of the shorter name, are the same.
        const std::uint32_t common = std::min(a.length, b.length);
        const int order = common > 8 ? std::memcmp(a.name + 8, b.name + 8, common - 8) : 0;
        if (order != 0)
            return order < 0;
        if (a.length != b.length)
            return a.length < b.length;
        return a.position < b.position;
    });
    std::deque<Row> sorted;
    for (const Key& key : keys)
        sorted.push_back(m_rows[key.position]);
    m_rows = std::move(sorted);
}

void ContactRows::appendCopy(const Row& row, const char* text)
{
    const qsizetype total = std::accumulate(row.lengths.begin(), row.lengths.end(), qsizetype(0));
    Block& block = room(total);
    Row copied = row;
    copied.block = static_cast<int>(m_blocks.size()) - 1;
    copied.start = static_cast<int>(block.used);
    if (total > 0)
        std::memcpy(block.bytes.get() + block.used, text, static_cast<size_t>(total));
    block.used += total;
    m_rows.push_back(copied);
}

ContactRows::Row ContactRows::store(const Contact& contact)
{
    const std::array<QByteArray, FieldCount> utf8 = {contact.name.toUtf8(), contact.first_name.toUtf8(),
                                                     contact.company.toUtf8(), contact.phone.toUtf8()};
    return store(contact.id, {utf8[0], utf8[1], utf8[2], utf8[3]});
}

ContactRows::Block& ContactRows::room(qsizetype bytes)
{
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < bytes) {
        // Texts longer than a block get a block of their own size.
        const qsizetype size = std::max(blockBytes, bytes);
        m_blocks.push_back({std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size)), size, 0});
    }
    return m_blocks.back();
}

ContactRows::Row ContactRows::store(qint64 id, const std::array<QByteArrayView, FieldCount>& fields)
{
    qsizetype total = 0;
    for (const QByteArrayView& text : fields)
        total += text.size();
    Block& block = room(total);
    Row row;
    row.id = id;
    row.block = static_cast<int>(m_blocks.size()) - 1;
    row.start = static_cast<int>(block.used);
    for (int f = 0; f < FieldCount; ++f) {
        const QByteArrayView text = fields[static_cast<size_t>(f)];
        if (!text.isEmpty())
            std::memcpy(block.bytes.get() + block.used, text.data(), static_cast<size_t>(text.size()));
        block.used += text.size();
        row.lengths[static_cast<size_t>(f)] = static_cast<int>(text.size());
        if (text.isNull())
            row.nulls |= static_cast<std::uint8_t>(1u << f);
    }
    return row;
}
