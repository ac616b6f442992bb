#include "core/SentRows.h"

#include <algorithm>
#include <cstring>
#include <utility>

SentRows::SentRows() = default;

SentRows::SentRows(SentRows&& other) noexcept
    : m_size(std::exchange(other.m_size, 0)), m_rowBlocks(std::exchange(other.m_rowBlocks, {})),
      m_blocks(std::exchange(other.m_blocks, {})), m_free(std::exchange(other.m_free, nullptr)),
      m_freeBytes(std::exchange(other.m_freeBytes, 0))
{
}

SentRows& SentRows::operator=(SentRows&& other) noexcept
{
    if (this != &other) {
        m_size = std::exchange(other.m_size, 0);
        m_rowBlocks = std::exchange(other.m_rowBlocks, {});
        m_blocks = std::exchange(other.m_blocks, {});
        m_free = std::exchange(other.m_free, nullptr);
        m_freeBytes = std::exchange(other.m_freeBytes, 0);
    }
    return *this;
}

SentRows::~SentRows() = default;

void SentRows::append(qint64 id, const Texts& texts)
{
    const char* record = store(texts);
    if (m_size == static_cast<int>(m_rowBlocks.size()) * rowsPerBlock) {
        // A short log touches a few pages of its first block only; once a log fills one, it is a long one.
        m_rowBlocks.emplace_back(sizeof(Row) * rowsPerBlock,
                                 m_rowBlocks.empty() ? LargeBlock::Pages::Ordinary : LargeBlock::Pages::Huge);
    }
    at(m_size) = {id, record};
    ++m_size;
}

SentRows::Header SentRows::header(int row) const
{
    Header h;
    std::memcpy(&h, at(row).record, sizeof h);
    return h;
}

QByteArrayView SentRows::utf8(int row, Field field) const
{
    const Header h = header(row);
    const std::uint32_t start = field == 0 ? 0 : h.ends[static_cast<size_t>(field) - 1];
    const std::uint32_t end = h.ends[static_cast<size_t>(field)];
    if (end == start)
        return QByteArrayView("", 0);
    return QByteArrayView(at(row).record + sizeof h + start, end - start);
}

bool SentRows::isNull(int row, Field field) const
{
    return (header(row).nulls & (1u << field)) != 0;
}

QString SentRows::text(int row, Field field) const
{
    const QByteArrayView bytes = utf8(row, field);
    return bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
}

SentMessage SentRows::message(int row) const
{
    SentMessage::Texts texts;
    for (int field = 0; field < FieldCount; ++field)
        texts[static_cast<size_t>(field)] = utf8(row, static_cast<Field>(field));
    return SentMessage(id(row), texts);
}

void SentRows::setStatus(int row, const QString& status, const QString& statusTime)
{
    // The row's texts are written anew after the others; the old ones stay unused until the rows are replaced.
    const QByteArray statusText = status.toUtf8();
    const QByteArray timeText = statusTime.toUtf8();
    Texts texts;
    for (int field = 0; field < FieldCount; ++field)
        texts[static_cast<size_t>(field)] =
            isNull(row, static_cast<Field>(field)) ? QByteArrayView() : utf8(row, static_cast<Field>(field));
    // A given text is set, never NULL, even when empty, as the database then holds it.
    texts[SentMessage::Status] = statusText.isNull() ? QByteArrayView("", 0) : QByteArrayView(statusText);
    texts[SentMessage::StatusTime] = timeText.isNull() ? QByteArrayView("", 0) : QByteArrayView(timeText);
    // The texts read above may lie in the block being written: the new record goes after them, never over them.
    at(row).record = store(texts);
}

const char* SentRows::store(const Texts& texts)
{
    Header h{};
    std::size_t total = 0;
    for (int field = 0; field < FieldCount; ++field) {
        const QByteArrayView text = texts[static_cast<size_t>(field)];
        total += static_cast<std::size_t>(text.size());
        h.ends[static_cast<size_t>(field)] = static_cast<std::uint32_t>(total);
        if (text.isNull())
            h.nulls |= 1u << field;
    }
    const std::size_t bytes = sizeof h + total;
    if (m_freeBytes < bytes) {
        // The blocks grow from 64 KB to a huge page, so that a short log takes little memory; a row longer than a
        // block gets a block of its own size.
        const std::size_t grown = m_blocks.empty() ? std::size_t(64) << 10 : m_blocks.back().size() * 2;
        m_blocks.emplace_back(std::max(std::min(grown, LargeBlock::hugePageBytes), bytes));
        m_free = m_blocks.back().data();
        m_freeBytes = m_blocks.back().size();
    }
    char* record = m_free;
    std::memcpy(record, &h, sizeof h);
    char* at = record + sizeof h;
    for (const QByteArrayView text : texts) {
        if (!text.isEmpty())
            std::memcpy(at, text.data(), static_cast<size_t>(text.size()));
        at += text.size();
    }
    m_free += bytes;
    m_freeBytes -= bytes;
    return record;
}
