#include "core/PackedRows.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The blocks of texts grow from 64 KB, small enough to come from the heap, to 256 KB and then to a huge page each,
// so that a short list takes little memory and a long one few blocks.
constexpr std::size_t firstBlockBytes = std::size_t(64) << 10;
constexpr std::size_t secondBlockBytes = 4 * firstBlockBytes;

} // namespace

PackedRows::PackedRows(int fieldCount, Ids ids, std::size_t hugeFrom)
    : m_fieldCount(fieldCount), m_hugeFrom(hugeFrom), m_keepsIds(ids == Ids::Kept), m_records(hugeFrom), m_ids(hugeFrom)
{
    Q_ASSERT(fieldCount > 0 && fieldCount <= maxFields);
}

void PackedRows::append(qint64 id, std::span<const QByteArrayView> texts)
{
    m_records.push_back(store(texts));
    if (m_keepsIds)
        m_ids.push_back(id);
}

void PackedRows::insert(qsizetype position, qint64 id, std::span<const QByteArrayView> texts)
{
    m_records.insert(position, store(texts));
    if (m_keepsIds)
        m_ids.insert(position, id);
}

void PackedRows::replace(qsizetype row, std::span<const QByteArrayView> texts)
{
    // The texts may lie in the block being written: the new record goes after them, never over them.
    const char* const record = store(texts);
    m_records[row] = record;
}

void PackedRows::remove(qsizetype row)
{
    m_records.remove(row);
    if (m_keepsIds)
        m_ids.remove(row);
}

void PackedRows::appendAll(PackedRows&& other)
{
    Q_ASSERT(other.m_fieldCount == m_fieldCount && other.m_keepsIds == m_keepsIds);
    // The records stay where they are: only the blocks holding them change hands.
    m_blocks.insert(m_blocks.end(), std::make_move_iterator(other.m_blocks.begin()),
                    std::make_move_iterator(other.m_blocks.end()));
    // Appended in one piece but not to the exact size: rows appended batch by batch (an import's preview) would
    // then grow the list at every batch, where growing by doubling grows it seldom.
    if (!other.empty()) {
        std::memcpy(static_cast<void*>(m_records.extend(other.size())), other.m_records.constData(),
                    sizeof(const char*) * static_cast<std::size_t>(other.size()));
        if (m_keepsIds)
            std::memcpy(m_ids.extend(other.size()), other.m_ids.constData(),
                        sizeof(qint64) * static_cast<std::size_t>(other.size()));
    }
    other = PackedRows(other.m_fieldCount, other.m_keepsIds ? Ids::Kept : Ids::None, other.m_hugeFrom);
}

PackedRows PackedRows::picked(std::span<const std::uint32_t> rows) const
{
    PackedRows kept(m_fieldCount, m_keepsIds ? Ids::Kept : Ids::None, m_hugeFrom);
    kept.m_blocks = m_blocks;
    if (rows.empty())
        return kept;
    const auto count = static_cast<qsizetype>(rows.size());
    const char** const records = kept.m_records.extend(count);
    for (qsizetype i = 0; i < count; ++i)
        records[i] = m_records.at(rows[static_cast<std::size_t>(i)]);
    if (m_keepsIds) {
        qint64* const ids = kept.m_ids.extend(count);
        for (qsizetype i = 0; i < count; ++i)
            ids[i] = m_ids.at(rows[static_cast<std::size_t>(i)]);
    }
    return kept;
}

void PackedRows::reorder(std::span<std::uint32_t> from)
{
    Q_ASSERT(static_cast<qsizetype>(from.size()) == size());
    // Each cycle of the order is followed once: a row goes where it belongs, the one there to its own place, until
    // the cycle closes. The rows move in place: a new list of them would be as much memory again, and memory
    // touched for the first time is what reordering a large list costs most.
    const char** const records = size() > 0 ? m_records.data() : nullptr;
    qint64* const ids = m_keepsIds && size() > 0 ? m_ids.data() : nullptr;
    const auto count = static_cast<std::uint32_t>(from.size());
    for (std::uint32_t start = 0; start < count; ++start) {
        if (from[start] == start)
            continue;
        const char* const firstRecord = records[start];
        const qint64 firstId = ids != nullptr ? ids[start] : 0;
        std::uint32_t at = start;
        while (from[at] != start) {
            const std::uint32_t next = from[at];
            records[at] = records[next];
            if (ids != nullptr)
                ids[at] = ids[next];
            from[at] = at;
            at = next;
        }
        records[at] = firstRecord;
        if (ids != nullptr)
            ids[at] = firstId;
        from[at] = at;
    }
}

char* PackedRows::extend(qint64 id, std::span<const qsizetype> lengths)
{
    Q_ASSERT(static_cast<int>(lengths.size()) == m_fieldCount);
    std::array<std::uint32_t, maxFields> stored;
    std::size_t textBytes = 0;
    for (std::size_t field = 0; field < lengths.size(); ++field) {
        Q_ASSERT(lengths[field] >= 0 && static_cast<std::size_t>(lengths[field]) < unset);
        stored[field] = static_cast<std::uint32_t>(lengths[field]);
        textBytes += stored[field];
    }
    char* const record = newRecord(stored.data(), textBytes);
    m_records.push_back(record);
    if (m_keepsIds)
        m_ids.push_back(id);
    return record + headerBytes();
}

const char* PackedRows::store(std::span<const QByteArrayView> texts)
{
    Q_ASSERT(static_cast<int>(texts.size()) == m_fieldCount);
    std::array<std::uint32_t, maxFields> stored;
    std::size_t textBytes = 0;
    for (std::size_t field = 0; field < texts.size(); ++field) {
        const QByteArrayView text = texts[field];
        Q_ASSERT(static_cast<std::size_t>(text.size()) < unset);
        stored[field] = text.isNull() ? unset : static_cast<std::uint32_t>(text.size());
        textBytes += static_cast<std::size_t>(text.size());
    }
    char* const record = newRecord(stored.data(), textBytes);
    char* at = record + headerBytes();
    for (const QByteArrayView& text : texts) {
        if (!text.isEmpty())
            std::memcpy(at, text.data(), static_cast<std::size_t>(text.size()));
        at += text.size();
    }
    return record;
}

char* PackedRows::newRecord(const std::uint32_t* lengths, std::size_t textBytes)
{
    const std::size_t bytes = headerBytes() + textBytes;
    Block& block = room(bytes);
    char* const record = block.bytes.data() + block.used;
    std::memcpy(record, lengths, headerBytes());
    block.used += bytes;
    return record;
}

PackedRows::Block& PackedRows::room(std::size_t bytes)
{
    Block* const last = m_blocks.empty() ? nullptr : m_blocks.back().get();
    // The free end of a block that other rows hold too is left alone: they might write there as well.
    const bool own = last != nullptr && m_blocks.back().use_count() == 1;
    if (own && last->bytes.size() - last->used >= bytes)
        return *last;
    // Only a block these rows filled by themselves is followed by a larger one; after a shared block (a change to
    // one row of a list that a search keeps too) a small one does, as memory is touched page by page there. Texts
    // longer than a block get a block of their own size.
    std::size_t size = firstBlockBytes;
    if (own)
        size = last->bytes.size() < secondBlockBytes ? secondBlockBytes : LargeBlock::hugePageBytes;
    size = std::max(size, bytes);
    // A huge page is taken whole at its first use: only rows that hold hugeFrom bytes already get them.
    std::size_t held = 0;
    for (const std::shared_ptr<Block>& block : m_blocks)
        held += block->bytes.size();
    const LargeBlock::Pages pages = held >= m_hugeFrom ? LargeBlock::Pages::Huge : LargeBlock::Pages::Ordinary;
    m_blocks.push_back(std::make_shared<Block>(Block{LargeBlock(size, pages), 0}));
    if (m_blocks.back()->bytes.data() == nullptr)
        qFatal("out of memory for %zu bytes of rows", size);
    return *m_blocks.back();
}
