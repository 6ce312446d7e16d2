#pragma once

#include <cstddef>

namespace quorbi {

// The program stays resident and mostly waits with its ring hidden: what it holds then is what
// a user pays for all day. The allocator and Qt's shared pools and caches are sized for that
// rather than for a short-lived program that uses every core.
class ResidentMemory {
public:
    struct Limits {
        // Every thread that allocates would otherwise get an arena of its own (up to eight per
        // core), each keeping freed pages of its own.
        int allocatorArenas = 2;
        // Blocks from this size up are mapped on their own and go back to the system when
        // freed. A fixed value also stops glibc from raising it after large frees, which would
        // leave screen-sized pictures inside the heap.
        std::size_t separateMappingBytes = 128 * 1024;
        // Qt splits large picture conversions and scalings into one job per 64 KiB; with a
        // thread per core those jobs wake more threads than they save time.
        int poolThreads = 2;
        // Pooled threads end soon after the work that woke them.
        int poolThreadExpiryMs = 2000;
        int pixmapCacheKilobytes = 2048;
    };

    // Before the application object and before any thread starts.
    static void limitAllocator(const Limits& limits = Limits());
    // After the application object exists.
    static void limitSharedPools(const Limits& limits = Limits());
};

} // namespace quorbi
