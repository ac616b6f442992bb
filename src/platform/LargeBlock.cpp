#include "platform/LargeBlock.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

LargeBlock::LargeBlock(std::size_t bytes, Pages pages)
{
    if (pages == Pages::Ordinary || bytes < hugePageBytes) {
        m_data = static_cast<char*>(std::malloc(std::max<std::size_t>(bytes, 1)));
        m_size = m_data != nullptr ? bytes : 0;
        return;
    }
    // Whole huge pages, aligned to one, so that the system can back all of the block with them.
    const std::size_t size = (std::max<std::size_t>(bytes, 1) + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
    m_data = static_cast<char*>(std::aligned_alloc(hugePageBytes, size));
    if (m_data == nullptr)
        return;
    m_size = size;
#if defined(MADV_HUGEPAGE)
    // Only advice: where huge pages are off or used up, the block has ordinary pages.
    static_cast<void>(madvise(m_data, m_size, MADV_HUGEPAGE));
#endif
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

LargeBlock::~LargeBlock()
{
    std::free(m_data);
}
