#include "core/PackedRows.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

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

PackedRows::PackedRows(const PackedRows& other)
    : m_fieldCount(other.m_fieldCount), m_hugeFrom(other.m_hugeFrom), m_keepsIds(other.m_keepsIds),
      m_records(other.m_records), m_ids(other.m_ids), m_blocks(other.m_blocks)
{
}

PackedRows& PackedRows::operator=(const PackedRows& other)
{
    if (this != &other)
        *this = PackedRows(other);
    return *this;
}

PackedRows::PackedRows(PackedRows&& other) noexcept
    : m_fieldCount(other.m_fieldCount), m_hugeFrom(other.m_hugeFrom), m_keepsIds(other.m_keepsIds),
      m_records(std::move(other.m_records)), m_ids(std::move(other.m_ids)), m_blocks(std::exchange(other.m_blocks, {})),
      m_free(std::exchange(other.m_free, nullptr)), m_freeBytes(std::exchange(other.m_freeBytes, 0)),
      m_freeBlockBytes(std::exchange(other.m_freeBlockBytes, 0))
{
}

PackedRows& PackedRows::operator=(PackedRows&& other) noexcept
{
    if (this != &other) {
        m_fieldCount = other.m_fieldCount;
        m_hugeFrom = other.m_hugeFrom;
        m_keepsIds = other.m_keepsIds;
        m_records = std::move(other.m_records);
        m_ids = std::move(other.m_ids);
        m_blocks = std::exchange(other.m_blocks, {});
        m_free = std::exchange(other.m_free, nullptr);
        m_freeBytes = std::exchange(other.m_freeBytes, 0);
        m_freeBlockBytes = std::exchange(other.m_freeBlockBytes, 0);
    }
    return *this;
}

PackedRows::~PackedRows() = default;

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
    // Other's free end is these rows' own now: the larger one is written next.
    if (other.m_freeBytes > m_freeBytes) {
        m_free = other.m_free;
        m_freeBytes = other.m_freeBytes;
        m_freeBlockBytes = other.m_freeBlockBytes;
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

char* PackedRows::placeInNewBlock(std::size_t bytes)
{
    // Only a block these rows filled by themselves is followed by a larger one; a copy (a search's result that
    // changes a row) starts small, as memory is touched page by page there. Texts longer than a block get a block
    // of their own size.
    std::size_t size = firstBlockBytes;
    if (m_freeBlockBytes > 0)
        size = m_freeBlockBytes < secondBlockBytes ? secondBlockBytes : LargeBlock::hugePageBytes;
    size = std::max(size, bytes);
    // A huge page is taken whole at its first use: only rows that hold hugeFrom bytes already get them.
    std::size_t held = 0;
    for (const std::shared_ptr<LargeBlock>& block : m_blocks)
        held += block->size();
    const LargeBlock::Pages pages = held >= m_hugeFrom ? LargeBlock::Pages::Huge : LargeBlock::Pages::Ordinary;
    // Rows that will ask for huge pages with one of their next two blocks say so now: where those are made ready by
    // another thread, they are while the blocks before them fill, and the first of them is not written to for the
    // first time here. A log of ten thousand messages fills its two first blocks within a few milliseconds.
    if (pages == LargeBlock::Pages::Ordinary && held + size + secondBlockBytes >= m_hugeFrom)
        LargeBlock::expect(2 * LargeBlock::hugePageBytes);
    m_blocks.push_back(std::make_shared<LargeBlock>(size, pages));
    LargeBlock& block = *m_blocks.back();
    if (block.data() == nullptr)
        qFatal("out of memory for %zu bytes of rows", size);
    m_free = block.data() + bytes;
    m_freeBytes = block.size() - bytes;
    m_freeBlockBytes = block.size();
    return block.data();
}
