#pragma once

#include "base/Result.h"
#include "platform/update/FeedRelease.h"

#include <QList>

#include <optional>

namespace quorbi::update {

// The update feed: a JSON object whose "releases" list holds objects with the texts "version",
// "displayVersion", "notes", "url" (https) and "sha256" (64 hexadecimal digits) and the whole
// number "length". An entry that breaks these rules is skipped; a feed that is not such an
// object is an error.
class UpdateFeed {
public:
    static constexpr qint64 maxBytes = 1024 * 1024;

    static base::Result<QList<FeedRelease>, QString> parse(const QByteArray& json);

    // The newest release newer than `currentVersion` whose version is not `skippedVersion`;
    // nothing when there is none (or the program's own version cannot be read).
    static std::optional<FeedRelease> newestUpdate(const QList<FeedRelease>& releases, const QString& currentVersion,
                                                   const QString& skippedVersion);
};

} // namespace quorbi::update
