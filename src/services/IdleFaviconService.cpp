/*
 * Answers every icon request with nothing, on a later event-loop turn, and draws a globe as the
 * substitute icon.
 */
#include "services/IdleFaviconService.h"

#include "services/IconCache.h"
#include "shared/symbols/Symbols.h"

#include <QMetaObject>

namespace quorbi {

void IdleFaviconService::fetchFavicon(const QString& /*address*/, QObject* context,
                                      std::function<void(std::optional<QByteArray>)> done)
{
    // With no context there is no thread to post to, so `done` is dropped uncalled.
    if (!context || !done)
        return;
    // Queued, so `done` never runs inside this call; Qt drops it if `context` is destroyed first.
    QMetaObject::invokeMethod(
        context, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
}

std::optional<QByteArray> IdleFaviconService::fallbackIcon() const
{
    const auto image = Symbols::image(QStringLiteral("globe"), IconCache::iconSize, IconCache::iconSize);
    if (!image)
        return std::nullopt;
    return IconCache::resizedPNGData(*image, IconCache::iconSize, IconCache::iconSize);
}

} // namespace quorbi
