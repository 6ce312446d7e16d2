#pragma once

namespace quorbi::store {

// How a store is opened, beyond its path and schema.
struct StoreOpenOptions {
    // How long a statement waits for another connection's lock before it fails.
    static constexpr int defaultBusyTimeoutMs = 2000;

    int busyTimeoutMs = defaultBusyTimeoutMs;
};

} // namespace quorbi::store
