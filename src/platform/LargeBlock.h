#pragma once

#include <cstddef>

// A block of memory for data of hundreds of megabytes, such as the rows of a large list. Where the system offers
// it, the block lies on huge pages (2 MB): filling it then takes one page fault per 2 MB rather than one per 4 KB,
// and on a virtual machine a fault may cost as much as copying the page. The first write to a huge page may wait
// while the kernel compacts memory to make one, for up to a second: the process's first thread, which draws the
// windows, never writes to one first. Its blocks take huge pages that a thread of their own has made ready, and
// ordinary pages where none is ready. The memory is not initialized.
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
    // Blocks of huge pages, about bytes in all, are about to be asked for by this thread: where it takes huge pages
    // made ready by another thread, they are made now, while it goes on with other work.
    static void expect(std::size_t bytes);
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;
    ~LargeBlock();

    [[nodiscard]] char* data() const { return m_data; }
    [[nodiscard]] std::size_t size() const { return m_size; }

    // Whether the block is mapped for itself, for huge pages, rather than memory of the heap.
    [[nodiscard]] bool isMapped() const { return m_kind != Kind::Heap; }

    // Makes the block at least bytes large, keeping what it holds; data() may change. A mapping of a thread other
    // than the first moves its pages elsewhere if need be, never its bytes; a block of the heap is reallocated,
    // which for a large one also moves pages rather than bytes; any other block is copied into a new one. False,
    // and the block as it was, where there is no memory for it.
    [[nodiscard]] bool grow(std::size_t bytes);

private:
    enum class Kind : unsigned char
    {
        // Memory of the heap.
        Heap,
        // One mapping of its own.
        Mapping,
        // Huge pages made ready by another thread and moved here, then ordinary pages: several mappings.
        Pieces
    };

    // Maps a block of size bytes (whole huge pages) for huge pages as this thread may take them; none where it
    // may not or where there is no memory for it.
    void mapHuge(std::size_t size);
    void release();

    char* m_data = nullptr;
    std::size_t m_size = 0;
    Kind m_kind = Kind::Heap;
};
