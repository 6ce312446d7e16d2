#pragma once

#include <QString>

namespace quorbi {

// The badge label a running application shows (a count or any other text).
struct BadgeInfo {
    QString bundleIdentifier;
    QString badgeText;

    friend bool operator==(const BadgeInfo&, const BadgeInfo&) = default;
};

} // namespace quorbi
