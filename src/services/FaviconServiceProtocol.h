#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorbi {

// Finds a web site's own icon, as 128 x 128 PNG data.
class FaviconServiceProtocol {
public:
    virtual ~FaviconServiceProtocol() = default;

    // Hands the site's icon for the typed address, or nothing, to `done` on the GUI thread on a
    // later turn of the event loop; `done` is not called once `context` is gone.
    virtual void fetchFavicon(const QString& address, QObject* context,
                              std::function<void(std::optional<QByteArray>)> done) = 0;
    // The globe picture callers use when no site icon arrives; nothing when it cannot be drawn.
    virtual std::optional<QByteArray> fallbackIcon() const = 0;
};

} // namespace quorbi
