/*
 * Turns a release note into a JSON object and back, one key per field. toJson() and decode() name
 * the same thirteen keys, so a renamed key has to change in both. Values pass through unchecked
 * here: the counts, the type text and the order of the dates are taken as they come.
 */
#include "shared/ReleaseNote.h"

namespace quorbi {

json::JsonValue ReleaseNote::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set("id", id);
    object.set("user_id", userId);
    object.set("title", title);
    object.set("content", content);
    object.setIfPresent("version", version);
    object.set("type", type);
    object.setIfPresent("release_date", releaseDate);
    object.set("likes_count", likesCount);
    object.set("comments_count", commentsCount);
    object.set("created_at", createdAt);
    object.set("updated_at", updatedAt);
    object.set("is_deleted", isDeleted);
    object.setIfPresent("deleted_at", deletedAt);
    return object;
}

// Nothing here asks reader.failed(), so the caller must do so before using the note. isDeleted and
// deletedAt are read independently: a deleted note may carry no date.
ReleaseNote ReleaseNote::decode(json::JsonObjectReader& reader)
{
    ReleaseNote note;
    note.id = reader.required<std::int64_t>("id");
    note.userId = reader.required<std::int64_t>("user_id");
    note.title = reader.required<QString>("title");
    note.content = reader.required<QString>("content");
    note.version = reader.optional<QString>("version");
    note.type = reader.required<QString>("type");
    note.releaseDate = reader.optional<QDateTime>("release_date");
    note.likesCount = reader.required<std::int64_t>("likes_count");
    note.commentsCount = reader.required<std::int64_t>("comments_count");
    note.createdAt = reader.required<QDateTime>("created_at");
    note.updatedAt = reader.required<QDateTime>("updated_at");
    note.isDeleted = reader.required<bool>("is_deleted");
    note.deletedAt = reader.optional<QDateTime>("deleted_at");
    return note;
}

} // namespace quorbi
