/*
 * Formats a moment as text in a locale's own words and order through ICU's C date formatter. Both
 * public functions share one helper and differ in the time style they hand it. An invalid date or
 * a failing ICU call ends in an empty string.
 */
#include "settings/LocaleDateText.h"

#include <unicode/udat.h>

#include <array>

namespace quorbi {

namespace {

QString format(const QDateTime& dateTime, UDateFormatStyle timeStyle, UDateFormatStyle dateStyle, const QString& locale)
{
    if (!dateTime.isValid()) {
        return {};
    }
    const QByteArray localeName = locale.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    // An empty locale name becomes null, which selects ICU's default locale. The null time zone
    // likewise selects ICU's default zone, whatever zone the QDateTime carries.
    UDateFormat* formatter = udat_open(timeStyle, dateStyle, localeName.isEmpty() ? nullptr : localeName.constData(),
                                       nullptr, -1, nullptr, 0, &status);
    if (U_FAILURE(status) || formatter == nullptr) {
        return {};
    }
    std::array<UChar, 256> buffer{};
    status = U_ZERO_ERROR;
    // UDate is milliseconds since 1970 as a double; every QDateTime fits exactly.
    const auto when = static_cast<UDate>(dateTime.toMSecsSinceEpoch());
    const int32_t length = udat_format(formatter, when, buffer.data(), int32_t(buffer.size()), nullptr, &status);
    udat_close(formatter);
    // A text longer than 256 units sets an overflow error and is dropped whole, not cut.
    if (U_FAILURE(status) || length < 0 || length > int32_t(buffer.size())) {
        return {};
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), length);
}

} // namespace

QString LocaleDateText::abbreviatedDateTime(const QDateTime& dateTime, const QString& locale)
{
    return format(dateTime, UDAT_MEDIUM, UDAT_MEDIUM, locale);
}

QString LocaleDateText::mediumDate(const QDateTime& dateTime, const QString& locale)
{
    return format(dateTime, UDAT_NONE, UDAT_MEDIUM, locale);
}

} // namespace quorbi
