/*
 * Turns a printf-like format and its arguments into a message, and a finished entry into one line
 * for stderr. composeLogMessage scans the format byte by byte, fills a FormatDirective for each
 * conversion and passes it with the next argument to convert, which picks a rendering by
 * conversion character and stored type. An argument that does not suit its conversion falls back
 * to asText, so a mismatch still shows the value. Escaping comes last and only in stderrLine, so
 * composed messages keep their control characters.
 */
#include "platform/log/LogFormat.h"

#include "platform/log/LogLevel.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace quorbi::log {
namespace {

// One conversion of a format text ("%-5.2f", "%{bool}d", "%@"): its flags, width, precision and
// conversion character.
struct FormatDirective {
    std::string flags;
    // -1 means not given, and printfNumber then leaves the part out. 0 is a real value: "%.f" has
    // precision 0.
    int width = -1;
    int precision = -1;
    // Set by a "bool" modifier and read only by the integer conversions.
    bool boolean = false;
    char conversion = 0;
};

// The plain form of any stored value, also used as the fallback for mismatched conversions. Flags,
// width and precision have no effect here. Doubles use the shortest text that reads back the same,
// so 0.1 gives "0.1" and 400.0 gives "400".
QString asText(const LogArgument::Value& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&value))
        return QString::number(*u);
    if (const auto* d = std::get_if<double>(&value))
        return QString::number(*d, 'g', QLocale::FloatingPointShortest);
    return std::get<bool>(value) ? QStringLiteral("true") : QStringLiteral("false");
}

// Returns false for texts and for doubles without a usable integer value, and then leaves `out`
// untouched. Callers rely on that by setting it to 0 first.
bool asInteger(const LogArgument::Value& value, std::int64_t& out)
{
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        out = *i;
        return true;
    }
    if (const auto* u = std::get_if<std::uint64_t>(&value)) {
        out = static_cast<std::int64_t>(*u);
        return true;
    }
    if (const auto* b = std::get_if<bool>(&value)) {
        out = *b ? 1 : 0;
        return true;
    }
    if (const auto* d = std::get_if<double>(&value)) {
        // A double handed to an integer conversion is truncated when it fits.
        if (!std::isfinite(*d) || *d >= 9.2e18 || *d <= -9.2e18)
            return false;
        // The bounds above stay just inside the int64 range, because casting a double beyond it is
        // undefined. 3.9 becomes 3 and -3.9 becomes -3.
        out = static_cast<std::int64_t>(*d);
        return true;
    }
    return false;
}

// Rebuilds a printf format from the parsed parts: flags "0", width 5, precision 1 and "f" give
// "%05.1f". The type of `value` must match `lengthAndConversion` exactly, since snprintf cannot
// check it.
QString printfNumber(const FormatDirective& directive, const char* lengthAndConversion, auto value)
{
    std::string format = "%" + directive.flags;
    if (directive.width >= 0)
        format += std::to_string(directive.width);
    if (directive.precision >= 0)
        format += "." + std::to_string(directive.precision);
    format += lengthAndConversion;
    char buffer[128];
    const int written = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (written < 0)
        return {};
    // snprintf returns the length the full text would have had, so it is limited to the 127 bytes
    // that the buffer can hold before its terminator.
    return QString::fromUtf8(buffer, std::min<int>(written, static_cast<int>(sizeof buffer) - 1));
}

QString convert(const FormatDirective& directive, const LogArgument::Value& value)
{
    switch (directive.conversion) {
    case 's':
    case '@':
        return asText(value);
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X': {
        // Text passes through as it is. Other values count as true when their integer form is not
        // 0, so 0.5 and NaN both read "false": one truncates to 0, the other leaves n at 0.
        if (directive.boolean) {
            std::int64_t n = 0;
            if (const auto* text = std::get_if<QString>(&value))
                return *text;
            asInteger(value, n);
            return n ? QStringLiteral("true") : QStringLiteral("false");
        }
        std::int64_t n = 0;
        // A text given to "%d" is shown as that text.
        if (!asInteger(value, n))
            return asText(value);
        if (directive.conversion == 'd' || directive.conversion == 'i')
            return printfNumber(directive, "lld", static_cast<long long>(n));
        const char conv[] = {'l', 'l', directive.conversion, '\0'};
        if (const auto* u = std::get_if<std::uint64_t>(&value))
            return printfNumber(directive, conv, static_cast<unsigned long long>(*u));
        // A negative number shows its 64-bit pattern: int -1 with "%x" gives sixteen f digits,
        // since LogArgument has already widened it.
        return printfNumber(directive, conv, static_cast<unsigned long long>(n));
    }
    case 'f':
    case 'F':
    case 'e':
    case 'g': {
        // Integers and booleans are accepted too: 3 with "%.1f" gives "3.0".
        double d = 0;
        if (const auto* dv = std::get_if<double>(&value))
            d = *dv;
        else if (std::int64_t n = 0; asInteger(value, n))
            d = static_cast<double>(n);
        else
            return asText(value);
        const char conv[] = {directive.conversion, '\0'};
        return printfNumber(directive, conv, d);
    }
    case 'c': {
        std::int64_t n = 0;
        if (asInteger(value, n) && n > 0 && n <= 0x10FFFF)
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(&n), 1);
        return asText(value);
    }
    // Not reached from composeLogMessage, which passes on only the conversions handled above.
    default:
        return asText(value);
    }
}

} // namespace

// For example, "%{public}s took %.1f ms" with "load" and 2.5 gives "load took 2.5 ms". The result
// is gathered as UTF-8 and decoded once at the end. Scanning bytes is enough, because '%' never
// occurs inside a multi-byte UTF-8 character.
QString composeLogMessage(const char* format, std::span<const LogArgument> arguments)
{
    if (!format)
        return {};
    const std::string_view text(format);
    std::string out;
    out.reserve(text.size() + 32);
    std::size_t next = 0;

    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        FormatDirective directive;
        // Unified-log modifiers: {public}, {private}, {bool}, possibly comma separated.
        if (j < text.size() && text[j] == '{') {
            const std::size_t close = text.find('}', j);
            // An unclosed brace ends the parsing: the rest of the format is copied unchanged.
            if (close == std::string_view::npos) {
                out.append(text.substr(i));
                break;
            }
            const std::string_view modifiers = text.substr(j + 1, close - j - 1);
            directive.boolean = modifiers.find("bool") != std::string_view::npos;
            j = close + 1;
        }
        // Flags are taken before the width, so in "%08.3f" the 0 becomes a flag, 8 the width and 3
        // the precision.
        while (j < text.size() && std::string_view("-+ #0'").find(text[j]) != std::string_view::npos)
            directive.flags += text[j++];
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            directive.width = 0;
            // The limit is tested before each digit, which keeps the number at four digits and far
            // from int overflow.
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && directive.width < 1000)
                directive.width = directive.width * 10 + (text[j++] - '0');
        }
        if (j < text.size() && text[j] == '.') {
            ++j;
            directive.precision = 0;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && directive.precision < 100)
                directive.precision = directive.precision * 10 + (text[j++] - '0');
        }
        // Length modifiers are dropped, because integers are stored with 64 bits whatever the
        // caller passed. "%d" and "%ld" therefore print alike.
        while (j < text.size() && std::string_view("hlqLjzt").find(text[j]) != std::string_view::npos)
            ++j;
        // The format ended inside a conversion, as in "50%". The tail is kept as text and no
        // argument is used up.
        if (j >= text.size()) {
            out.append(text.substr(i));
            break;
        }
        directive.conversion = text[j];
        if (std::string_view("sdiuxXfFegc@").find(directive.conversion) == std::string_view::npos) {
            // Not a conversion we know: keep the text as it stands.
            out.append(text.substr(i, j - i + 1));
            // No argument is consumed here, so the next known conversion still gets the one that
            // is due.
            i = j;
            continue;
        }
        if (next < arguments.size())
            out += convert(directive, arguments[next++].value()).toStdString();
        else
            out += "<missing>";
        // The loop's own increment then steps past the conversion character.
        i = j;
    }
    // QString::fromStdString would drop a U+FEFF the message starts with (a name that begins
    // with one, composed by "%@").
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(out.data(), static_cast<qsizetype>(out.size())));
}

QString escapeControlCharacters(QStringView text)
{
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    // Text without control characters, the usual case, skips the character-by-character rebuild.
    if (std::none_of(text.begin(), text.end(), isControl))
        return text.toString();
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!isControl(c)) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default: {
            const char16_t u = c.unicode();
            out += QLatin1String("\\x");
            // Two digits are enough, as control characters end at 0x7F: 0x1B gives 1 and b,
            // written "\x1b".
            out += QLatin1Char(hex[u >> 4]);
            out += QLatin1Char(hex[u & 0xF]);
        }
        }
    }
    return out;
}

QString stderrLine(const LogEntry& entry)
{
    // The final line break is added after the escaping, so it is the only real one in the line.
    return entry.date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u' '
        + logLevelName(entry.level) + u' ' + escapeControlCharacters(entry.category) + QStringLiteral(": ")
        + escapeControlCharacters(entry.message) + u'\n';
}

} // namespace quorbi::log
