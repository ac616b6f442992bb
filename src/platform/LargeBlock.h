#pragma once

#include <cstddef>

// A block of memory for data of hundreds of megabytes, such as the rows of a large list. Where the system offers
// it, the block lies on huge pages (2 MB): filling it then takes one page fault per 2 MB rather than one per 4 KB,
// and on a virtual machine a fault may cost as much as copying the page. The memory is not initialized.
class LargeBlock
{
public:
    // What a block is best made of: a multiple of this size.
    static constexpr std::size_t hugePageBytes = std::size_t(2) << 20;

    enum class Pages
    {
        // Whole huge pages where the system has them: for blocks that are filled.
        Huge,
        // Ordinary pages, each taken when first written: for a block that may stay mostly empty.
        Ordinary
    };

    // At least bytes large; a null block when the memory is not there.
    explicit LargeBlock(std::size_t bytes, Pages pages = Pages::Huge);
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;
    ~LargeBlock();

    [[nodiscard]] char* data() const { return m_data; }
    [[nodiscard]] std::size_t size() const { return m_size; }

    // Whether the block is a mapping of its own, on huge pages where the system has them.
    [[nodiscard]] bool isMapped() const { return m_mapped; }

    // Makes the block at least bytes large, keeping what it holds; data() may change. A mapping moves its pages
    // elsewhere if need be, never its bytes; a block of the heap is reallocated, which for a large one also moves
    // pages rather than bytes. False, and the block as it was, where there is no memory for it.
    [[nodiscard]] bool grow(std::size_t bytes);

private:
    void release();

    char* m_data = nullptr;
    std::size_t m_size = 0;
    // Whether the block is a mapping of its own (huge pages) rather than memory of the heap.
    bool m_mapped = false;
};
