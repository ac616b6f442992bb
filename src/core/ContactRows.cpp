#include "core/ContactRows.h"

#include "core/Utf8Bytes.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// On huge pages from a quarter of a megabyte on: an address book of tens of thousands of contacts is read anew at
// each opening of its window, and its first touch of fresh memory is what reading it costs most.
constexpr std::size_t hugeFrom = std::size_t(256) << 10;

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

// A contact's texts as UTF-8, and views of them as the rows take them.
struct ContactUtf8
{
    explicit ContactUtf8(const Contact& contact)
        : texts{contact.name.toUtf8(), contact.first_name.toUtf8(), contact.company.toUtf8(), contact.phone.toUtf8()}
    {
    }
    [[nodiscard]] std::array<QByteArrayView, ContactRows::FieldCount> views() const
    {
        return {texts[0], texts[1], texts[2], texts[3]};
    }

    std::array<QByteArray, ContactRows::FieldCount> texts;
};

} // namespace

ContactRows::ContactRows() : m_rows(FieldCount, PackedRows::Ids::Kept, hugeFrom) {}

ContactRows::ContactRows(PackedRows rows) : m_rows(std::move(rows)) {}

QString ContactRows::field(int row, Field field) const
{
    const QByteArrayView text = utf8(row, field);
    return text.isEmpty() ? QString() : Utf8Bytes::toText(text);
}

Contact ContactRows::contact(int row) const
{
    return {id(row), field(row, Name), field(row, FirstName), field(row, Company), field(row, Phone)};
}

void ContactRows::append(const Contact& contact)
{
    m_rows.append(contact.id, ContactUtf8(contact).views());
}

void ContactRows::appendAll(const ContactRows& other)
{
    appendAll(ContactRows(other));
}

void ContactRows::appendAll(ContactRows&& other)
{
    m_rows.appendAll(std::move(other.m_rows));
}

void ContactRows::insert(int position, const Contact& contact)
{
    m_rows.insert(position, contact.id, ContactUtf8(contact).views());
}

void ContactRows::setField(int row, Field field, const QString& text)
{
    Contact changed = contact(row);
    QString* const fields[FieldCount] = {&changed.name, &changed.first_name, &changed.company, &changed.phone};
    *fields[field] = text;
    m_rows.replace(row, ContactUtf8(changed).views());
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
    m_rows.forEach<FieldCount>(
        [&](qsizetype row, const std::array<QByteArrayView, FieldCount>& texts, std::uint32_t nulls) {
            const auto position = static_cast<std::uint32_t>(row);
            if ((nulls & (1u << Name)) != 0) {
                *fromEnd++ = position;
                return true;
            }
            const auto length = static_cast<std::uint32_t>(texts[Name].size());
            // Big-endian and padded with zero bytes: the numbers order as the bytes do, a shorter name first.
            unsigned char name[NameKey::bytes] = {};
            std::memcpy(name, texts[Name].data(), std::min(length, NameKey::bytes));
            keys[named++] = {qFromBigEndian<std::uint64_t>(name), qFromBigEndian<std::uint64_t>(name + 8), length,
                             position};
            return true;
        });
    NameKey* const sorted = sortByBytes(keys, spare, named);
    // Byte by byte as unsigned values, the shorter text first where one begins the other: SQLite's BINARY order.
    // Only keys whose sixteen bytes are the same are left to order, by the rest of the name and its length;
    // the sort keeps equal names in their order.
    for (std::uint32_t first = 0; first < named;) {
        std::uint32_t end = first + 1;
        while (end < named && sorted[end].high == sorted[first].high && sorted[end].low == sorted[first].low)
            ++end;
        if (end - first > 1) {
            std::stable_sort(sorted + first, sorted + end, [this](const NameKey& a, const NameKey& b) {
                const std::uint32_t common = std::min(a.length, b.length);
                if (common > NameKey::bytes) {
                    const int order =
                        std::memcmp(m_rows.utf8(a.position, Name).data() + NameKey::bytes,
                                    m_rows.utf8(b.position, Name).data() + NameKey::bytes, common - NameKey::bytes);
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
    m_rows.reorder({from, count});
}
