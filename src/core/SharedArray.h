#pragma once

#include "platform/LargeBlock.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

// A list of plain values (copied byte for byte) that copies share until one of them changes it, as QList does,
// but whose memory comes from LargeBlock: a list of hugeFrom bytes and more lies on huge pages, so that filling it
// takes a page fault per 2 MB instead of one per 4 KB (a list read anew from the database is filled row by row,
// and its first touch of fresh memory is what it costs most), and it grows as LargeBlock grows.
// Threads, as with QList: a copy may go to another thread, and each side may then read, change or drop its own;
// one list object is never used by two threads at once. A list changes its values in place only while no copy shares
// them (the count of sharers is atomic), and otherwise takes values of its own first, so a copy never sees a change.
template <typename T> class SharedArray
{
    static_assert(std::is_trivially_copyable_v<T>, "the values are moved as bytes");

public:
    // Where the owner says nothing else: huge pages from a quarter of a megabyte on.
    static constexpr std::size_t defaultHugeFrom = std::size_t(256) << 10;

    explicit SharedArray(std::size_t hugeFrom = defaultHugeFrom) : m_hugeFrom(hugeFrom) {}
    SharedArray(const SharedArray&) = default;
    SharedArray& operator=(const SharedArray&) = default;
    SharedArray(SharedArray&& other) noexcept
        : m_storage(std::move(other.m_storage)), m_size(std::exchange(other.m_size, 0)), m_hugeFrom(other.m_hugeFrom)
    {
    }
    SharedArray& operator=(SharedArray&& other) noexcept
    {
        if (this != &other) {
            m_storage = std::move(other.m_storage);
            m_size = std::exchange(other.m_size, 0);
            m_hugeFrom = other.m_hugeFrom;
        }
        return *this;
    }
    ~SharedArray() = default;

    [[nodiscard]] qsizetype size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }
    // How many values fit before the list grows again.
    [[nodiscard]] qsizetype capacity() const { return m_storage ? m_storage->capacity() : 0; }
    [[nodiscard]] const T* constData() const { return m_storage ? m_storage->values() : nullptr; }
    [[nodiscard]] const T& at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return constData()[i];
    }
    // The values to change; the list no longer shares them afterwards.
    [[nodiscard]] T* data()
    {
        makeRoom(m_size);
        return m_storage ? m_storage->values() : nullptr;
    }
    [[nodiscard]] T& operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return data()[i];
    }

    // Appends count values, not yet written: where they lie, to be written before anything else is done.
    [[nodiscard]] T* extend(qsizetype count)
    {
        Q_ASSERT(count > 0);
        makeRoom(m_size + count);
        T* const added = m_storage->values() + m_size;
        m_size += count;
        return added;
    }
    void push_back(const T& value)
    {
        // The value may lie in this list: a copy of it survives the growing.
        const T copy = value;
        makeRoom(m_size + 1);
        m_storage->values()[m_size++] = copy;
    }
    void insert(qsizetype position, const T& value)
    {
        Q_ASSERT(position >= 0 && position <= m_size);
        const T copy = value;
        makeRoom(m_size + 1);
        T* values = m_storage->values();
        std::memmove(values + position + 1, values + position, sizeof(T) * static_cast<size_t>(m_size - position));
        values[position] = copy;
        ++m_size;
    }
    void remove(qsizetype position)
    {
        Q_ASSERT(position >= 0 && position < m_size);
        T* values = data();
        std::memmove(values + position, values + position + 1, sizeof(T) * static_cast<size_t>(m_size - position - 1));
        --m_size;
    }
    // Room for count values in all, in one piece: for a list whose length is known before it is filled.
    void reserve(qsizetype count)
    {
        if (count > capacity() || (m_storage && m_storage.use_count() > 1))
            regrow(std::max(count, m_size));
    }

private:
    struct Storage
    {
        Storage(size_t bytes, LargeBlock::Pages pages) : block(bytes, pages) {}
        [[nodiscard]] T* values() const { return reinterpret_cast<T*>(block.data()); }
        [[nodiscard]] qsizetype capacity() const { return static_cast<qsizetype>(block.size() / sizeof(T)); }

        LargeBlock block;
    };
    // Makes the values this list's own, with room for count of them.
    void makeRoom(qsizetype count)
    {
        if (m_storage && m_storage.use_count() == 1 && count <= m_storage->capacity())
            return;
        if (!m_storage && count == 0)
            return;
        // Doubling: a list filled row by row grows a few times only. A shared list that only becomes this one's
        // own keeps its size.
        regrow(count <= capacity() ? std::max(count, m_size) : std::max({count, capacity() * 2, qsizetype(16)}));
    }
    void regrow(qsizetype count)
    {
        // Huge pages from hugeFrom bytes on, whole ones: a shorter list would leave most of one empty.
        size_t bytes = sizeof(T) * static_cast<size_t>(count);
        const bool huge = bytes >= m_hugeFrom;
        if (huge)
            bytes = (bytes + LargeBlock::hugePageBytes - 1) / LargeBlock::hugePageBytes * LargeBlock::hugePageBytes;
        // A list of its own grows where it lies, unless it moves to huge pages now: a block of huge pages moves its
        // pages rather than its values where it can (LargeBlock::grow).
        if (m_storage && m_storage.use_count() == 1 && huge == m_storage->block.isMapped() &&
            m_storage->block.grow(bytes))
            return;
        auto grown = std::make_shared<Storage>(bytes, huge ? LargeBlock::Pages::Huge : LargeBlock::Pages::Ordinary);
        if (grown->block.data() == nullptr)
            qFatal("out of memory for %lld list entries", static_cast<long long>(count));
        if (m_size > 0)
            std::memcpy(static_cast<void*>(grown->values()), constData(), sizeof(T) * static_cast<size_t>(m_size));
        m_storage = std::move(grown);
    }

    std::shared_ptr<Storage> m_storage;
    qsizetype m_size = 0;
    std::size_t m_hugeFrom;
};
