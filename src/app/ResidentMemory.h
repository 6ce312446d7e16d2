#pragma once

namespace quorbi {

// The program stays resident and mostly waits with its ring hidden: what it holds then is what
// a user pays for all day. The allocator and Qt's shared pools and caches are sized for that
// rather than for a short-lived program that uses every core.
class ResidentMemory {
public:
    // Before the application object and before any thread starts. Also grows the heap by what a
    // start fills and maps it in at once, and keeps the top of the heap until endStart().
    static void limitAllocator();
    // Once the start is over: free memory at the top of the heap goes back to the system again as
    // soon as there is more than a little of it.
    static void endStart();
    // After the application object exists.
    static void limitSharedPools();

private:
    static void growHeapForStart();
};

} // namespace quorbi
