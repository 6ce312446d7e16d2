#pragma once

#include "services/FaviconServiceProtocol.h"

namespace quorbi {

// The site-icon service until fetching exists: no site answers, so every caller falls back to
// the globe.
class IdleFaviconService : public FaviconServiceProtocol {
public:
    void fetchFavicon(const QString& address, QObject* context,
                      std::function<void(std::optional<QByteArray>)> done) override;
    std::optional<QByteArray> fallbackIcon() const override;
};

} // namespace quorbi
