#include "app/ResidentMemory.h"

#include <QPixmapCache>
#include <QThreadPool>

#include <malloc.h>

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

} // namespace

void ResidentMemory::limitAllocator()
{
    mallopt(M_ARENA_MAX, allocatorArenas);
    mallopt(M_MMAP_THRESHOLD, separateMappingBytes);
}

void ResidentMemory::limitSharedPools()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(poolThreads);
    pool->setExpiryTimeout(poolThreadExpiryMs);
    QPixmapCache::setCacheLimit(pixmapCacheKilobytes);
}

} // namespace quorbi
