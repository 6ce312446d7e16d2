/*
 * Builds the record of where a document came from, and converts it to and from JSON. Only make()
 * puts "unknown" in place of a version text; decode() keeps what it reads, even an empty text.
 */
#include "shared/config/ExportMetadata.h"

namespace quorbi {

namespace {

// Tests for no value first, since the text may only be dereferenced when there is one.
QString knownOrUnknown(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return QStringLiteral("unknown");
    return *text;
}

} // namespace

ExportMetadata ExportMetadata::make(const QDateTime& now, const std::optional<QString>& appVersion,
                                    const std::optional<QString>& buildNumber, const QString& exportSource)
{
    // Positional initialisation: the order must follow the fields' declaration, and swapping two
    // of the texts would still compile.
    return ExportMetadata{now, knownOrUnknown(appVersion), knownOrUnknown(buildNumber), exportSource};
}

json::JsonValue ExportMetadata::toJson() const
{
    json::JsonValue object = json::JsonValue::object();
    object.set("exportedAt", exportedAt);
    object.set("appVersion", appVersion);
    object.set("buildNumber", buildNumber);
    object.set("exportSource", exportSource);
    return object;
}

ExportMetadata ExportMetadata::decode(json::JsonObjectReader& reader)
{
    ExportMetadata metadata;
    metadata.exportedAt = reader.required<QDateTime>("exportedAt");
    metadata.appVersion = reader.required<QString>("appVersion");
    metadata.buildNumber = reader.required<QString>("buildNumber");
    metadata.exportSource = reader.required<QString>("exportSource");
    return metadata;
}

} // namespace quorbi
