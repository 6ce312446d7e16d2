#pragma once

namespace quorbi {

class LaunchAtLoginManaging {
public:
    virtual ~LaunchAtLoginManaging() = default;

    virtual bool isEnabled() const = 0;
    // Whether the program starts at login afterwards, as far as we know.
    virtual bool enable() = 0;
    // Whether the program no longer starts at login afterwards.
    virtual bool disable() = 0;
};

} // namespace quorbi
