#include "app/ResidentMemory.h"

#include <QPixmapCache>
#include <QThreadPool>

#include <climits>

#include <malloc.h>

namespace quorbi {

void ResidentMemory::limitAllocator(const Limits& limits)
{
    mallopt(M_ARENA_MAX, limits.allocatorArenas);
    if (limits.separateMappingBytes <= std::size_t(INT_MAX))
        mallopt(M_MMAP_THRESHOLD, int(limits.separateMappingBytes));
}

void ResidentMemory::limitSharedPools(const Limits& limits)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(limits.poolThreads);
    pool->setExpiryTimeout(limits.poolThreadExpiryMs);
    QPixmapCache::setCacheLimit(limits.pixmapCacheKilobytes);
}

} // namespace quorbi
