#include "platform/LargeBlock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/utsname.h>
#include <unistd.h>
#endif

namespace {

std::size_t wholeHugePages(std::size_t bytes)
{
    return (std::max<std::size_t>(bytes, 1) + LargeBlock::hugePageBytes - 1) / LargeBlock::hugePageBytes *
           LargeBlock::hugePageBytes;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MREMAP_FIXED)
#define KVELTA_HUGE_PAGES 1

constexpr std::size_t hugePage = LargeBlock::hugePageBytes;

// A mapping of that size that begins at a huge page: memory taken page by page as it is written, or (inaccessible)
// only address space to move pages to. Null when there is none.
char* mapAligned(std::size_t size, int protection)
{
    const std::size_t spanned = size + hugePage;
    void* reserved = mmap(nullptr, spanned, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return nullptr;
    auto* const begin = static_cast<char*>(reserved);
    const auto address = reinterpret_cast<std::uintptr_t>(begin);
    auto* const aligned = begin + ((hugePage - address % hugePage) % hugePage);
    // What lies before and after the aligned part goes back.
    if (aligned != begin)
        munmap(begin, static_cast<std::size_t>(aligned - begin));
    const std::size_t after = spanned - static_cast<std::size_t>(aligned - begin) - size;
    if (after > 0)
        munmap(aligned + size, after);
    return aligned;
}

// Whether huge pages may be asked for at all: the kernel gives them to memory that asks (its setting is not
// "never"), and this process has not turned them off for itself (prctl PR_SET_THP_DISABLE).
bool hugePagesOffered()
{
    static const bool offered = [] {
        if (prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) > 0)
            return false;
        std::FILE* setting = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
        if (setting == nullptr)
            return false;
        char text[128] = {};
        const std::size_t read = std::fread(text, 1, sizeof text - 1, setting);
        std::fclose(setting);
        return std::string_view(text, read).find("[never]") == std::string_view::npos;
    }();
    return offered;
}

// Whether the kernel handles a page fault holding the lock of the faulting mapping alone (Linux 6.4 and later):
// before, a fault holds the lock of the whole address space, and while another thread's first write to a huge page
// waits for the kernel to compact memory, every mmap, munmap and brk of the window's thread would wait with it.
bool faultsLockTheirMappingOnly()
{
    static const bool only = [] {
        utsname system{};
        int major = 0;
        int minor = 0;
        return uname(&system) == 0 && std::sscanf(system.release, "%d.%d", &major, &minor) == 2 &&
               (major > 6 || (major == 6 && minor >= 4));
    }();
    return only;
}

// Whether this is the process's first thread, the one that draws the windows and must never wait long.
bool onFirstThread()
{
    return gettid() == getpid();
}

// Huge pages for the blocks of the process's first thread. The first write to memory that asked for huge pages
// waits while the kernel zeroes 2 MB and, where no 2 MB lie free, compacts memory to make them, which takes up to
// a second; there the window would stand still. A thread of its own takes each page and writes to it once; the
// first thread only moves finished pages into its blocks (mremap moves a page, not its bytes), and where none is
// ready it takes ordinary pages. While blocks are asked for, a few pages are kept ready; half a second after the
// last, they go back.
class ReadyHugePages
{
public:
    static ReadyHugePages& shared()
    {
        static ReadyHugePages pages;
        return pages;
    }

    ReadyHugePages(const ReadyHugePages&) = delete;
    ReadyHugePages& operator=(const ReadyHugePages&) = delete;
    ~ReadyHugePages()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        for (char* page : m_ready)
            munmap(page, hugePage);
    }

    // Makes pages ready for count of them to be asked for soon, within bounds.
    void expect(std::size_t count)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            want(std::max(m_wanted, count));
        }
        m_wake.notify_one();
    }

    // Moves up to count ready pages to to, to + 2 MB, ... (address space of the caller's own); how many it moved.
    // Makes pages ready meanwhile, as many as this asked for, within bounds.
    std::size_t moveTo(char* to, std::size_t count)
    {
        std::vector<char*> taken;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            want(count);
            const std::size_t n = std::min(count, m_ready.size());
            taken.assign(m_ready.end() - static_cast<std::ptrdiff_t>(n), m_ready.end());
            m_ready.resize(m_ready.size() - n);
        }
        m_wake.notify_one();
        std::size_t moved = 0;
        for (char* page : taken) {
            if (mremap(page, hugePage, hugePage, MREMAP_MAYMOVE | MREMAP_FIXED, to + moved * hugePage) != MAP_FAILED)
                ++moved;
            else
                munmap(page, hugePage);
        }
        return moved;
    }

private:
    // Kept ready while blocks are asked for: a block of rows takes one page at a time, a list or a sort a few.
    static constexpr std::size_t minReady = 4;
    static constexpr std::size_t maxReady = 16;
    static constexpr std::chrono::milliseconds keptFor{500};

    ReadyHugePages() = default;

    // Called with the mutex held.
    void want(std::size_t count)
    {
        m_lastAsked = std::chrono::steady_clock::now();
        m_wanted = std::clamp(count, minReady, maxReady);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopping) {
            if (m_ready.size() < m_wanted) {
                lock.unlock();
                char* const page = makePage();
                lock.lock();
                if (page == nullptr) {
                    // No memory for it: nothing more until the next block asks.
                    m_wanted = 0;
                    continue;
                }
                m_ready.push_back(page);
                continue;
            }
            if (m_wanted == 0 && m_ready.empty()) {
                m_wake.wait(lock);
                continue;
            }
            const auto until = m_lastAsked + keptFor;
            if (m_wake.wait_until(lock, until) == std::cv_status::timeout &&
                std::chrono::steady_clock::now() >= m_lastAsked + keptFor) {
                for (char* page : m_ready)
                    munmap(page, hugePage);
                m_ready.clear();
                m_wanted = 0;
            }
        }
    }

    // A page of its own, written to at every 4 KB: where the kernel had no huge page for it, it has ordinary pages,
    // and those too are taken here rather than at their first write in the window's thread.
    static char* makePage()
    {
        char* const page = mapAligned(hugePage, PROT_READ | PROT_WRITE);
        if (page == nullptr)
            return nullptr;
        static_cast<void>(madvise(page, hugePage, MADV_HUGEPAGE));
        volatile char* const bytes = page;
        for (std::size_t at = 0; at < hugePage; at += 4096)
            bytes[at] = 0;
        return page;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<char*> m_ready;
    std::size_t m_wanted = 0;
    std::chrono::steady_clock::time_point m_lastAsked;
    bool m_stopping = false;
    std::thread m_thread;
};
#endif

} // namespace

LargeBlock::LargeBlock(std::size_t bytes, Pages pages)
{
#if defined(KVELTA_HUGE_PAGES)
    if (pages == Pages::Huge && bytes >= hugePageBytes && hugePagesOffered())
        mapHuge(wholeHugePages(bytes));
    if (m_data != nullptr)
        return;
#endif
    m_data = static_cast<char*>(std::malloc(std::max<std::size_t>(bytes, 1)));
    m_size = m_data != nullptr ? bytes : 0;
}

void LargeBlock::expect(std::size_t bytes)
{
#if defined(KVELTA_HUGE_PAGES)
    if (bytes > 0 && hugePagesOffered() && onFirstThread() && faultsLockTheirMappingOnly())
        ReadyHugePages::shared().expect(wholeHugePages(bytes) / hugePage);
#else
    static_cast<void>(bytes);
#endif
}

#if defined(KVELTA_HUGE_PAGES)
void LargeBlock::mapHuge(std::size_t size)
{
    if (!onFirstThread()) {
        // Any other thread may wait for the kernel: its block asks for huge pages and takes them as it is written.
        char* const mapped = mapAligned(size, PROT_READ | PROT_WRITE);
        if (mapped == nullptr)
            return;
        // Only advice: where huge pages are used up, the block has ordinary pages.
        static_cast<void>(madvise(mapped, size, MADV_HUGEPAGE));
        m_data = mapped;
        m_size = size;
        m_kind = Kind::Mapping;
        return;
    }
    // Where a fault locks the whole address space, the window's thread would wait for the faults of the thread that
    // makes the pages ready: there it takes memory of the heap.
    if (!faultsLockTheirMappingOnly())
        return;
    char* const block = mapAligned(size, PROT_NONE);
    if (block == nullptr)
        return;
    const std::size_t ready = ReadyHugePages::shared().moveTo(block, size / hugePage) * hugePage;
    // The rest on ordinary pages, never asking for huge ones: their first write here may not wait for compaction.
    if (ready < size && mmap(block + ready, size - ready, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0) == MAP_FAILED) {
        munmap(block, size);
        return;
    }
    m_data = block;
    m_size = size;
    m_kind = ready > 0 ? Kind::Pieces : Kind::Mapping;
}
#endif

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_kind(std::exchange(other.m_kind, Kind::Heap))
{
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_kind = std::exchange(other.m_kind, Kind::Heap);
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
    if (m_kind == Kind::Heap) {
        void* grown = std::realloc(m_data, bytes);
        if (grown == nullptr)
            return false;
        m_data = static_cast<char*>(grown);
        m_size = bytes;
        return true;
    }
#if defined(KVELTA_HUGE_PAGES)
    // One mapping of another thread moves its pages to address space of the new size, and the rest of it asks for
    // huge pages as the block did. The window's thread takes a new block as every block of its own is made (the
    // rest grown onto by moving would ask for huge pages where the block did), and a block in pieces cannot move in
    // one piece: their bytes are copied.
    if (m_kind == Kind::Mapping && !onFirstThread()) {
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
    }
    LargeBlock grown(bytes, Pages::Huge);
    if (grown.data() == nullptr)
        return false;
    std::memcpy(grown.data(), m_data, m_size);
    *this = std::move(grown);
    return true;
#else
    return false;
#endif
}

void LargeBlock::release()
{
#if defined(KVELTA_HUGE_PAGES)
    if (m_kind != Kind::Heap) {
        munmap(m_data, m_size);
        m_data = nullptr;
        return;
    }
#endif
    std::free(m_data);
    m_data = nullptr;
}
