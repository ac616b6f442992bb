#include "core/ContactRows.h"

#include <QtEndian>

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
    return QByteArrayView(m_blocks[static_cast<size_t>(r.block)]->bytes.get() + offset, length);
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
    appendAll(ContactRows(other));
}

void ContactRows::appendAll(ContactRows&& other)
{
    const auto blocks = static_cast<int>(m_blocks.size());
    m_blocks.insert(m_blocks.end(), std::make_move_iterator(other.m_blocks.begin()),
                    std::make_move_iterator(other.m_blocks.end()));
    // No reserve of the exact size: QList's reserve copies the rows into a new list each time, which for rows
    // appended batch by batch (an import's preview) costs the whole list at every batch. Growing by appending
    // reallocates the list in place, and seldom.
    for (Row row : std::as_const(other.m_rows)) {
        row.block += blocks;
        m_rows.push_back(row);
    }
    other = ContactRows();
}

void ContactRows::insert(int position, const Contact& contact)
{
    m_rows.insert(position, store(contact));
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
    m_rows[row] = store(id(row), {utf8[0], utf8[1], utf8[2], utf8[3]});
}

void ContactRows::remove(int row)
{
    m_rows.remove(row);
}

void ContactRows::sortByName()
{
    // Looking up both names at each comparison costs more than reading the rows, and so does fetching the rows
    // in a new order one by one: what is sorted is each name's first sixteen bytes as two numbers with the row's
    // place, 24 bytes that the sort moves in long runs. Only names longer than that which begin alike are
    // compared byte by byte; most names fit, so a comparison rarely leaves the key. The rows themselves move
    // once, in place, after the sorting: a new list of them, or the rows carried in the keys, would be as much
    // memory again, and memory touched for the first time is what sorting a large list costs most.
    constexpr std::uint32_t inKey = 16;
    struct Key
    {
        std::uint64_t high;
        std::uint64_t low;
        std::uint32_t length;
        // The row's place before the sorting.
        std::uint32_t position;
    };
    const auto count = static_cast<std::uint32_t>(m_rows.size());
    // Where each row comes from: unset names first, in their order, then the others by name.
    std::vector<std::uint32_t> from;
    from.reserve(count);
    std::vector<Key> keys;
    keys.reserve(count);
    for (std::uint32_t position = 0; position < count; ++position) {
        const Row& r = m_rows.at(position);
        if ((r.nulls & (1u << Name)) != 0) {
            from.push_back(position);
            continue;
        }
        const auto length = static_cast<std::uint32_t>(r.lengths[Name]);
        // Big-endian and padded with zero bytes: the numbers order as the bytes do, a shorter name first.
        unsigned char bytes[inKey] = {};
        std::memcpy(bytes, textsOf(r), std::min(length, inKey));
        keys.push_back(
            {qFromBigEndian<std::uint64_t>(bytes), qFromBigEndian<std::uint64_t>(bytes + 8), length, position});
    }
    // Byte by byte as unsigned values, the shorter text first where one begins the other: SQLite's BINARY order.
    // Equal names keep their order, as the position decides between them.
    const Row* const unsorted = m_rows.constData();
    std::sort(keys.begin(), keys.end(), [this, unsorted](const Key& a, const Key& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        // The first sixteen bytes, or all of the shorter name, are the same.
        const std::uint32_t common = std::min(a.length, b.length);
        if (common > inKey) {
            const int order = std::memcmp(textsOf(unsorted[a.position]) + inKey, textsOf(unsorted[b.position]) + inKey,
                                          common - inKey);
            if (order != 0)
                return order < 0;
        }
        if (a.length != b.length)
            return a.length < b.length;
        return a.position < b.position;
    });
    for (const Key& key : keys)
        from.push_back(key.position);
    keys = std::vector<Key>();

    // Each cycle of the order is followed once: a row goes where it belongs, the one there to its own place,
    // until the cycle closes. A place done is marked by pointing to itself.
    Row* const rows = m_rows.data();
    for (std::uint32_t start = 0; start < count; ++start) {
        if (from[start] == start)
            continue;
        const Row first = rows[start];
        std::uint32_t at = start;
        while (from[at] != start) {
            const std::uint32_t next = from[at];
            rows[at] = rows[next];
            from[at] = at;
            at = next;
        }
        rows[at] = first;
        from[at] = at;
    }
}

ContactRows::Row ContactRows::store(const Contact& contact)
{
    const std::array<QByteArray, FieldCount> utf8 = {contact.name.toUtf8(), contact.first_name.toUtf8(),
                                                     contact.company.toUtf8(), contact.phone.toUtf8()};
    return store(contact.id, {utf8[0], utf8[1], utf8[2], utf8[3]});
}

ContactRows::Block& ContactRows::room(qsizetype bytes)
{
    // The free end of a block that other rows hold too is left alone: they might write there as well.
    if (m_blocks.empty() || m_blocks.back().use_count() > 1 || m_blocks.back()->size - m_blocks.back()->used < bytes) {
        // Texts longer than a block get a block of their own size.
        const qsizetype size = std::max(blockBytes, bytes);
        m_blocks.push_back(
            std::make_shared<Block>(Block{std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size)), size, 0}));
    }
    return *m_blocks.back();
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
