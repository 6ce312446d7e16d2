#pragma once

#include "services/KnownApps.h"

#include <QString>

#include <optional>

namespace quorbi {

class WebsiteLaunchServiceProtocol {
public:
    virtual ~WebsiteLaunchServiceProtocol() = default;

    // The rows of the known-browser table that are installed.
    virtual KnownApps installedKnownApps() const = 0;
    // Whether the address was handed to a browser.
    virtual bool openWebsite(const QString& address, const std::optional<QString>& preferredBrowser) = 0;
};

} // namespace quorbi
