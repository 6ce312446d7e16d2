#pragma once

namespace quorbi {

// Declared so that nothing else needs to change once the configuration file is kept in step
// with the store; it has no operations yet.
class RCConfigSyncManaging {
public:
    virtual ~RCConfigSyncManaging() = default;
};

} // namespace quorbi
