/*
 * Turns the feed's JSON into checked releases and picks the one to offer. parse fails only when
 * the document as a whole is unusable; readRelease judges each entry alone, so one bad entry does
 * not hide the others. newestUpdate then compares versions as parsed numbers, not as text. Nothing
 * is kept between calls.
 */
#include "platform/update/UpdateFeed.h"

#include "platform/update/VersionNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace quorbi::update {

namespace {

// 2^53: every whole number up to it survives the trip through a JSON double.
constexpr double largestExactLength = 9007199254740992.0;

// Only these make a hash: digits of other scripts would turn into nothing on the way to bytes.
bool isAsciiHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

std::optional<FeedRelease> readRelease(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // A missing key gives an undefined value, which is not a string, so missing and mistyped
    // fields are refused alike. Empty texts pass here and are left to the checks below.
    for (const char* key : {"version", "displayVersion", "notes", "url", "sha256"})
        if (!object.value(QLatin1String(key)).isString())
            return std::nullopt;
    FeedRelease release;
    release.version = object.value(QLatin1String("version")).toString();
    if (!VersionNumber::parse(release.version))
        return std::nullopt;
    release.displayVersion = object.value(QLatin1String("displayVersion")).toString();
    release.notes = object.value(QLatin1String("notes")).toString();
    release.url = QUrl(object.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    if (!release.url.isValid() || release.url.scheme() != QLatin1String("https") || release.url.host().isEmpty())
        return std::nullopt;
    const QString hex = object.value(QLatin1String("sha256")).toString();
    // Checked before the conversion because fromHex skips characters it cannot read and would give
    // a shorter hash without an error. 64 digits make 32 bytes.
    if (hex.size() != 64 || !std::all_of(hex.begin(), hex.end(), isAsciiHexDigit))
        return std::nullopt;
    release.sha256 = QByteArray::fromHex(hex.toLatin1());
    const QJsonValue length = object.value(QLatin1String("length"));
    if (!length.isDouble())
        return std::nullopt;
    const double bytes = length.toDouble();
    // These checks come before the cast, since casting a double outside the range of qint64 is
    // undefined. 0 passes and 1.5 is refused, as its floor is 1.
    if (!std::isfinite(bytes) || bytes < 0 || bytes > largestExactLength || std::floor(bytes) != bytes)
        return std::nullopt;
    release.length = static_cast<qint64>(bytes);
    return release;
}

} // namespace

base::Result<QList<FeedRelease>, QString> UpdateFeed::parse(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("The update feed is not valid JSON: %1").arg(error.errorString());
    if (!document.isObject() || !document.object().value(QLatin1String("releases")).isArray())
        return QStringLiteral("The update feed has no list of releases");
    QList<FeedRelease> releases;
    for (const QJsonValue& entry : document.object().value(QLatin1String("releases")).toArray())
        if (auto release = readRelease(entry))
            releases.append(std::move(*release));
    return releases;
}

std::optional<FeedRelease> UpdateFeed::newestUpdate(const QList<FeedRelease>& releases, const QString& currentVersion,
                                                    const QString& skippedVersion)
{
    const auto current = VersionNumber::parse(currentVersion);
    if (!current)
        return std::nullopt;
    // If this text cannot be read as a version, nothing is skipped.
    const auto skipped = VersionNumber::parse(skippedVersion);
    const FeedRelease* newest = nullptr;
    std::optional<VersionNumber> newestVersion;
    for (const FeedRelease& release : releases) {
        const auto version = VersionNumber::parse(release.version);
        // Only the very version that was skipped is left out. Running 1.0 with 1.1, 1.3 and 1.2 in
        // the feed and 1.3 skipped gives 1.2; a later 1.4 would be offered again.
        if (!version || !(*current < *version) || (skipped && *version == *skipped))
            continue;
        // newestVersion is set whenever newest is. The comparison is strict, so of two entries
        // with equal versions the first stays.
        if (!newest || *newestVersion < *version) {
            newest = &release;
            newestVersion = version;
        }
    }
    if (!newest)
        return std::nullopt;
    return *newest;
}

} // namespace quorbi::update
