#include "app/ResidentMemory.h"

#include <QPixmapCache>
#include <QThreadPool>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace quorbi {

namespace {

// Every thread that allocates would otherwise get an arena of its own (up to eight per core),
// each keeping freed pages of its own.
constexpr int allocatorArenas = 2;
// Blocks from this size up are mapped on their own and go back to the system when freed. A
// fixed value also stops glibc from raising it after large frees, which would leave
// screen-sized pictures inside the heap.
constexpr int separateMappingBytes = 128 * 1024;
// Qt splits large picture conversions and scalings into one job per 64 KiB; with a thread per
// core those jobs wake more threads than they save time.
constexpr int poolThreads = 2;
// Pooled threads end soon after the work that woke them.
constexpr int poolThreadExpiryMs = 2000;
constexpr int pixmapCacheKilobytes = 2048;
// A start fills about this much of the heap, and every page of it is a page fault of its own when
// it is first touched. Grown by this much at once, the heap's new pages are mapped in one call.
constexpr int startingHeapBytes = 3 * 1024 * 1024;
// While the program starts, free memory at the top of the heap stays up to this much before free()
// hands it back, so the pages mapped for the start are not handed back by the first free() and
// faulted in again.
constexpr int startTopBytes = 4 * 1024 * 1024;
// The allocator's own defaults for what it grows the heap by beyond a request and for the free
// memory at the top it keeps.
constexpr int defaultTopPadBytes = 128 * 1024;
constexpr int defaultTrimThresholdBytes = 128 * 1024;
constexpr size_t heapProbeBytes = 64 * 1024;

} // namespace

void ResidentMemory::limitAllocator()
{
    mallopt(M_ARENA_MAX, allocatorArenas);
    mallopt(M_MMAP_THRESHOLD, separateMappingBytes);
    mallopt(M_TRIM_THRESHOLD, startTopBytes);
    growHeapForStart();
}

void ResidentMemory::endStart()
{
    mallopt(M_TRIM_THRESHOLD, defaultTrimThresholdBytes);
}

void ResidentMemory::growHeapForStart()
{
    const long pageSize = sysconf(_SC_PAGESIZE);
    void* const start = sbrk(0);
    if (pageSize <= 0 || start == reinterpret_cast<void*>(-1))
        return;
    mallopt(M_TOP_PAD, startingHeapBytes);
    // Blocks below the mapping threshold come from the heap; the one that does not fit in what is
    // left of it makes the heap grow, by the block and the padding.
    std::vector<void*> blocks;
    blocks.reserve(startingHeapBytes / heapProbeBytes + 1);
    while (sbrk(0) == start && blocks.size() < blocks.capacity()) {
        void* block = malloc(heapProbeBytes);
        if (!block)
            break;
        blocks.push_back(block);
    }
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(start) + page - 1) / page * page;
    const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    for (void* block : blocks)
        free(block);
    mallopt(M_TOP_PAD, defaultTopPadBytes);
}

void ResidentMemory::limitSharedPools()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(poolThreads);
    pool->setExpiryTimeout(poolThreadExpiryMs);
    QPixmapCache::setCacheLimit(pixmapCacheKilobytes);
}

} // namespace quorbi
