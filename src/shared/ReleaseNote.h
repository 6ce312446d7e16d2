#pragma once

#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorbi {

// One release note as the release-notes database keeps it (a row of the table `updates`).
// Its keys are the table's snake_case column names, never the field names; `id` is its
// identity in lists. A plain value, never stored locally.
struct ReleaseNote {
    std::int64_t id = 0;
    std::int64_t userId = 0;
    QString title;
    QString content;
    std::optional<QString> version;
    QString type;
    std::optional<QDateTime> releaseDate;
    std::int64_t likesCount = 0;
    std::int64_t commentsCount = 0;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool isDeleted = false;
    std::optional<QDateTime> deletedAt;

    // "version", "release_date" and "deleted_at" are left out when they have no value.
    json::JsonValue toJson() const;
    // Every other key is required; those three may be missing or null.
    static ReleaseNote decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
