#include "core/ContactRows.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <numeric>
#include <utility>

namespace {

// The first block of texts: 64 KB, small enough to come from the heap rather than from a mapping of its own.
// Rows appended one after the other fill one of 256 KB next, and then huge pages.
constexpr qsizetype firstBlockBytes = 64 * 1024;
constexpr qsizetype largestBlockBytes = static_cast<qsizetype>(LargeBlock::hugePageBytes);

// A name's first sixteen bytes as two big-endian numbers, its length and the row's place before the sorting.
struct NameKey
{
    static constexpr std::uint32_t bytes = 16;

    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t length;
    std::uint32_t position;
};

// Orders the keys by their sixteen bytes, the last byte first: each pass places them by one byte and keeps the
// order of the pass before among equal bytes (a radix sort). That takes a pass over the keys per byte rather than
// a comparison at each of some twenty steps per key, half the time at tens of thousands of names. A byte that
// all keys share, as the zero bytes after the shorter names, takes no pass. Keys equal in all sixteen bytes stay
// in their order. Returns where the sorted keys lie: keys or spare, which holds as many.
NameKey* sortByBytes(NameKey* keys, NameKey* spare, std::uint32_t count)
{
    std::array<std::array<std::uint32_t, 256>, NameKey::bytes> counts{};
    const auto byteOf = [](const NameKey& key, std::uint32_t byte) {
        const std::uint64_t half = byte < 8 ? key.low : key.high;
        return static_cast<std::uint8_t>(half >> (8 * (byte % 8)));
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint32_t byte = 0; byte < NameKey::bytes; ++byte)
            ++counts[byte][byteOf(keys[i], byte)];
    }
    NameKey* in = keys;
    NameKey* out = spare;
    for (std::uint32_t byte = 0; byte < NameKey::bytes; ++byte) {
        std::array<std::uint32_t, 256>& placed = counts[byte];
        if (std::find(placed.begin(), placed.end(), count) != placed.end())
            continue;
        // Where the keys with each value of this byte begin.
        std::uint32_t next = 0;
        for (std::uint32_t& at : placed)
            next += std::exchange(at, next);
        for (std::uint32_t i = 0; i < count; ++i)
            out[placed[byteOf(in[i], byte)]++] = in[i];
        std::swap(in, out);
    }
    return in;
}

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
    return QByteArrayView(m_blocks[static_cast<size_t>(r.block)]->bytes.data() + offset, length);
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
    // No reserve of the exact size: for rows appended batch by batch (an import's preview) the list would grow at
    // every batch. Growing by appending doubles the list, and so grows it seldom.
    for (qsizetype i = 0; i < other.m_rows.size(); ++i) {
        Row row = other.m_rows.at(i);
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
    // place, 24 bytes that move in long runs. Only names longer than that which begin alike are compared byte by
    // byte. The rows themselves move once, in place, after the sorting: a new list of them, or the rows carried in
    // the keys, would be as much memory again, and memory touched for the first time is what sorting a large list
    // costs most. For the same reason the keys lie in one block, on huge pages once they take a megabyte.
    const auto count = static_cast<std::uint32_t>(m_rows.size());
    const std::size_t bytes = (2 * sizeof(NameKey) + sizeof(std::uint32_t)) * count;
    const bool huge = bytes >= (std::size_t(1) << 20);
    const LargeBlock scratch(huge ? std::max(bytes, LargeBlock::hugePageBytes) : bytes,
                             huge ? LargeBlock::Pages::Huge : LargeBlock::Pages::Ordinary);
    if (scratch.data() == nullptr)
        qFatal("out of memory for sorting %u contacts", count);
    auto* const keys = reinterpret_cast<NameKey*>(scratch.data());
    auto* const spare = keys + count;
    // Where each row comes from: unset names first, in their order, then the others by name.
    auto* const from = reinterpret_cast<std::uint32_t*>(spare + count);
    std::uint32_t* fromEnd = from;
    std::uint32_t named = 0;
    for (std::uint32_t position = 0; position < count; ++position) {
        const Row& r = m_rows.at(position);
        if ((r.nulls & (1u << Name)) != 0) {
            *fromEnd++ = position;
            continue;
        }
        const auto length = static_cast<std::uint32_t>(r.lengths[Name]);
        // Big-endian and padded with zero bytes: the numbers order as the bytes do, a shorter name first.
        unsigned char name[NameKey::bytes] = {};
        std::memcpy(name, textsOf(r), std::min(length, NameKey::bytes));
        keys[named++] = {qFromBigEndian<std::uint64_t>(name), qFromBigEndian<std::uint64_t>(name + 8), length,
                         position};
    }
    NameKey* const sorted = sortByBytes(keys, spare, named);
    // Byte by byte as unsigned values, the shorter text first where one begins the other: SQLite's BINARY order.
    // Only keys whose sixteen bytes are the same are left to order, by the rest of the name and its length;
    // the sort keeps equal names in their order.
    const Row* const unsorted = m_rows.constData();
    for (std::uint32_t first = 0; first < named;) {
        std::uint32_t end = first + 1;
        while (end < named && sorted[end].high == sorted[first].high && sorted[end].low == sorted[first].low)
            ++end;
        if (end - first > 1) {
            std::stable_sort(sorted + first, sorted + end, [this, unsorted](const NameKey& a, const NameKey& b) {
                const std::uint32_t common = std::min(a.length, b.length);
                if (common > NameKey::bytes) {
                    const int order =
                        std::memcmp(textsOf(unsorted[a.position]) + NameKey::bytes,
                                    textsOf(unsorted[b.position]) + NameKey::bytes, common - NameKey::bytes);
                    if (order != 0)
                        return order < 0;
                }
                return a.length < b.length;
            });
        }
        first = end;
    }
    for (std::uint32_t i = 0; i < named; ++i)
        *fromEnd++ = sorted[i].position;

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
    const Block* last = m_blocks.empty() ? nullptr : m_blocks.back().get();
    // The free end of a block that other rows hold too is left alone: they might write there as well.
    const bool shared = last != nullptr && m_blocks.back().use_count() > 1;
    const auto size = [](const Block& block) { return static_cast<qsizetype>(block.bytes.size()); };
    if (last == nullptr || shared || size(*last) - last->used < bytes) {
        // Only a block these rows filled by themselves is followed by a larger one; after a shared block (a
        // change to one row of a list that a search keeps too) a small one does, as memory is touched page by
        // page there. A huge page is taken whole at its first use.
        qsizetype grown = firstBlockBytes;
        if (last != nullptr && !shared)
            grown = size(*last) < 4 * firstBlockBytes ? 4 * firstBlockBytes : largestBlockBytes;
        // Texts longer than a block get a block of their own size.
        m_blocks.push_back(std::make_shared<Block>(Block{LargeBlock(static_cast<size_t>(std::max(grown, bytes))), 0}));
        if (m_blocks.back()->bytes.data() == nullptr)
            qFatal("out of memory for %lld bytes of contacts", static_cast<long long>(std::max(grown, bytes)));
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
            std::memcpy(block.bytes.data() + block.used, text.data(), static_cast<size_t>(text.size()));
        block.used += text.size();
        row.lengths[static_cast<size_t>(f)] = static_cast<int>(text.size());
        if (text.isNull())
            row.nulls |= static_cast<std::uint8_t>(1u << f);
    }
    return row;
}
