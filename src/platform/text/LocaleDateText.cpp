/*
 * Formats a date through ICU's C interface. Both public methods pick a pair of styles and hand
 * over to one shared routine, which takes a formatter from a per-thread cache, opens it on first
 * use and writes into a fixed buffer. A failure on the way gives an empty text, not an error.
 */
#include "platform/text/LocaleDateText.h"

#include <unicode/udat.h>

#include <array>
#include <map>
#include <memory>
#include <tuple>

namespace quorbi::text {

namespace {

// Lets the cache own ICU's handles, so a thread's formatters are closed when its map is destroyed
// at thread exit.
struct FormatterClose {
    void operator()(UDateFormat* formatter) const { udat_close(formatter); }
};
using Formatter = std::unique_ptr<UDateFormat, FormatterClose>;

// Opening a formatter loads locale data and costs far more than formatting with it: each
// thread keeps the ones it made (a formatter must not be shared between threads).
UDateFormat* formatterFor(UDateFormatStyle timeStyle, UDateFormatStyle dateStyle, const QString& locale)
{
    thread_local std::map<std::tuple<int, int, QString>, Formatter> formatters;
    const auto key = std::make_tuple(int(timeStyle), int(dateStyle), locale);
    if (const auto found = formatters.find(key); found != formatters.end()) {
        return found->second.get();
    }
    const QByteArray localeName = locale.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* opened = udat_open(timeStyle, dateStyle, localeName.isEmpty() ? nullptr : localeName.constData(),
                                    nullptr, -1, nullptr, 0, &status);
    // ICU warnings, such as falling back to the default locale, are not failures and pass. A real
    // failure is not cached, so the next call tries again.
    if (U_FAILURE(status) || opened == nullptr) {
        if (opened != nullptr) {
            udat_close(opened);
        }
        return nullptr;
    }
    // The map keeps ownership and callers only borrow the pointer. It stays valid when entries are
    // added, because map nodes do not move.
    return formatters.emplace(key, Formatter(opened)).first->second.get();
}

QString format(const QDateTime& dateTime, UDateFormatStyle timeStyle, UDateFormatStyle dateStyle, const QString& locale)
{
    if (!dateTime.isValid()) {
        return {};
    }
    UDateFormat* formatter = formatterFor(timeStyle, dateStyle, locale);
    if (formatter == nullptr) {
        return {};
    }
    std::array<UChar, 256> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    // UDate is milliseconds since 1970 as a double; every QDateTime fits exactly.
    const auto when = static_cast<UDate>(dateTime.toMSecsSinceEpoch());
    // A text of exactly 256 units fills the buffer without a terminator, which ICU reports only as
    // a warning; the explicit length below makes that harmless. A longer text is a failure and
    // gives "".
    const int32_t length = udat_format(formatter, when, buffer.data(), int32_t(buffer.size()), nullptr, &status);
    if (U_FAILURE(status) || length < 0 || length > int32_t(buffer.size())) {
        return {};
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), length);
}

} // namespace

QString LocaleDateText::abbreviatedDateTime(const QDateTime& dateTime, const QString& locale)
{
    // The time style comes first, then the date style, in the order udat_open takes them.
    return format(dateTime, UDAT_MEDIUM, UDAT_MEDIUM, locale);
}

QString LocaleDateText::mediumDate(const QDateTime& dateTime, const QString& locale)
{
    return format(dateTime, UDAT_NONE, UDAT_MEDIUM, locale);
}

} // namespace quorbi::text
