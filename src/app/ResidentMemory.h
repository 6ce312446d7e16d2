#pragma once

namespace quorbi {

// The program stays resident and mostly waits with its ring hidden: what it holds then is what
// a user pays for all day. The allocator and Qt's shared pools and caches are sized for that
// rather than for a short-lived program that uses every core.
class ResidentMemory {
public:
    // Before the application object and before any thread starts.
    static void limitAllocator();
    // After the application object exists.
    static void limitSharedPools();
};

} // namespace quorbi
