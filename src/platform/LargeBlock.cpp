#include "platform/LargeBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

std::size_t wholeHugePages(std::size_t bytes)
{
    return (std::max<std::size_t>(bytes, 1) + LargeBlock::hugePageBytes - 1) / LargeBlock::hugePageBytes *
           LargeBlock::hugePageBytes;
}

#if defined(__linux__)
// A mapping of that size that begins at a huge page: memory taken page by page as it is written, or (inaccessible)
// only address space to move pages to. Null when there is none.
char* mapAligned(std::size_t size, int protection)
{
    const std::size_t spanned = size + LargeBlock::hugePageBytes;
    void* reserved = mmap(nullptr, spanned, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return nullptr;
    auto* const begin = static_cast<char*>(reserved);
    const auto address = reinterpret_cast<std::uintptr_t>(begin);
    auto* const aligned =
        begin + ((LargeBlock::hugePageBytes - address % LargeBlock::hugePageBytes) % LargeBlock::hugePageBytes);
    // What lies before and after the aligned part goes back.
    if (aligned != begin)
        munmap(begin, static_cast<std::size_t>(aligned - begin));
    const std::size_t after = spanned - static_cast<std::size_t>(aligned - begin) - size;
    if (after > 0)
        munmap(aligned + size, after);
    return aligned;
}
#endif

} // namespace

LargeBlock::LargeBlock(std::size_t bytes, Pages pages)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (pages == Pages::Huge && bytes >= hugePageBytes) {
        // Whole huge pages, aligned to one, so that the system can back all of the block with them; a mapping of
        // its own, so that it can grow by moving its pages rather than by copying them.
        const std::size_t size = wholeHugePages(bytes);
        char* const mapped = mapAligned(size, PROT_READ | PROT_WRITE);
        if (mapped != nullptr) {
            // Only advice: where huge pages are off or used up, the block has ordinary pages.
            static_cast<void>(madvise(mapped, size, MADV_HUGEPAGE));
            m_data = mapped;
            m_size = size;
            m_mapped = true;
            return;
        }
    }
#endif
    m_data = static_cast<char*>(std::malloc(std::max<std::size_t>(bytes, 1)));
    m_size = m_data != nullptr ? bytes : 0;
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, false))
{
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

LargeBlock::~LargeBlock()
{
    release();
}

bool LargeBlock::grow(std::size_t bytes)
{
    if (bytes <= m_size)
        return m_data != nullptr;
    if (!m_mapped) {
        void* grown = std::realloc(m_data, bytes);
        if (grown == nullptr)
            return false;
        m_data = static_cast<char*>(grown);
        m_size = bytes;
        return true;
    }
#if defined(__linux__) && defined(MREMAP_FIXED)
    // The pages move to address space that begins at a huge page as well: whole huge pages move as they are.
    const std::size_t size = wholeHugePages(bytes);
    char* const target = mapAligned(size, PROT_NONE);
    if (target == nullptr)
        return false;
    void* moved = mremap(m_data, m_size, size, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved == MAP_FAILED) {
        munmap(target, size);
        return false;
    }
    m_data = static_cast<char*>(moved);
    m_size = size;
    return true;
#else
    return false;
#endif
}

void LargeBlock::release()
{
#if defined(__linux__)
    if (m_mapped) {
        munmap(m_data, m_size);
        m_data = nullptr;
        return;
    }
#endif
    std::free(m_data);
    m_data = nullptr;
}
