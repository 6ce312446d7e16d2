#include "platform/json/JsonWriter.h"

#include "platform/json/JsonTextForm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace quorbi::json {

namespace {

// The text being written. Writes go straight into the byte array the caller gets, which grows
// geometrically by reallocation and is never zero-filled or copied at the end: for a
// configuration with pictures (megabytes of text) the copies and zero fills cost as much as the
// writing itself.
class TextBuffer {
public:
    // Makes room for `count` more bytes at the end and returns where they go.
    char* grow(std::size_t count)
    {
        const qsizetype needed = m_used + static_cast<qsizetype>(count);
        if (needed > m_bytes.size())
            m_bytes.resize(std::max(needed, std::max<qsizetype>(m_bytes.size() * 2, 4096)));
        char* at = m_bytes.data() + m_used;
        m_used = needed;
        return at;
    }

    // Gives back the last `count` bytes made room for.
    void shrink(std::size_t count) { m_used -= static_cast<qsizetype>(count); }

    void append(std::string_view text) { std::memcpy(grow(text.size()), text.data(), text.size()); }
    void append(std::size_t count, char c) { std::memset(grow(count), c, count); }
    void push_back(char c) { *grow(1) = c; }

    // The text with no spare room: callers keep small texts (drag payloads, stored values) for
    // long. Giving back the end of a block reallocates in place.
    QByteArray take()
    {
        m_bytes.resize(m_used);
        m_bytes.squeeze();
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

class TextBuilder {
public:
    explicit TextBuilder(bool pretty)
        : m_pretty(pretty)
    {
    }

    // On failure `error` holds the description and the path from the failing value up to
    // (not including) the value passed here; each caller prepends its own step.
    bool writeValue(const JsonValue& value, int depth)
    {
        switch (value.type()) {
        case JsonValue::Type::null:
            m_out.append("null");
            return true;
        case JsonValue::Type::boolean:
            m_out.append(value.toBool() ? "true" : "false");
            return true;
        case JsonValue::Type::integer: {
            char buffer[24];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toInteger());
            m_out.append(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
            return true;
        }
        case JsonValue::Type::number: {
            const double number = value.toDouble();
            const std::optional<QByteArray> text = JsonTextForm::shortestDouble(number);
            if (!text) {
                const char* name = std::isnan(number) ? "nan" : (number < 0 ? "-inf" : "inf");
                error.debugDescription =
                    QStringLiteral("Unable to encode %1 directly in JSON.").arg(QLatin1String(name));
                return false;
            }
            m_out.append(std::string_view(text->constData(), static_cast<std::size_t>(text->size())));
            return true;
        }
        case JsonValue::Type::string:
            writeString(value.toString().toUtf8());
            return true;
        case JsonValue::Type::date: {
            const std::optional<QString> text = JsonTextForm::dateText(value.toDateTime());
            if (!text) {
                error.debugDescription = QStringLiteral(
                    "Unable to encode an invalid date, or one outside the years 1 to 9999, as an ISO 8601 text.");
                return false;
            }
            writeString(text->toUtf8());
            return true;
        }
        case JsonValue::Type::array:
            return writeArray(value, depth);
        case JsonValue::Type::object:
            return writeObject(value, depth);
        }
        return true;
    }

    QByteArray take() { return m_out.take(); }

    JsonWriteError error;

private:
    bool writeArray(const JsonValue& array, int depth)
    {
        const qsizetype count = array.size();
        if (count == 0) {
            m_out.append("[]");
            return true;
        }
        m_out.push_back('[');
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                m_out.push_back(',');
            newline(depth + 1);
            if (!writeValue(array.at(i), depth + 1)) {
                error.codingPath.prepend(JsonPathComponent::index(i));
                return false;
            }
        }
        newline(depth);
        m_out.push_back(']');
        return true;
    }

    bool writeObject(const JsonValue& object, int depth)
    {
        const qsizetype count = object.size();
        if (count == 0) {
            m_out.append("{}");
            return true;
        }
        // UTF-8 byte order is code point order, so sorting the encoded keys sorts by code point
        // (UTF-16 unit order would not, for keys beyond the Basic Multilingual Plane).
        std::vector<QByteArray> keys;
        keys.reserve(static_cast<std::size_t>(count));
        for (qsizetype i = 0; i < count; ++i)
            keys.push_back(object.keyAt(i).toUtf8());
        std::vector<qsizetype> order(static_cast<std::size_t>(count));
        std::iota(order.begin(), order.end(), qsizetype(0));
        if (object.keyOrder() == JsonValue::KeyOrder::sorted) {
            std::sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
                return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
            });
        }

        m_out.push_back('{');
        bool first = true;
        for (const qsizetype i : order) {
            if (!first)
                m_out.push_back(',');
            first = false;
            newline(depth + 1);
            writeString(keys[static_cast<std::size_t>(i)]);
            m_out.append(m_pretty ? " : " : ":");
            if (!writeValue(object.at(i), depth + 1)) {
                error.codingPath.prepend(JsonPathComponent::key(object.keyAt(i)));
                return false;
            }
        }
        newline(depth);
        m_out.push_back('}');
        return true;
    }

    void newline(int depth)
    {
        if (!m_pretty)
            return;
        m_out.push_back('\n');
        m_out.append(static_cast<std::size_t>(2 * depth), ' ');
    }

    // How one byte of a string is written: as itself, as a backslash and a letter, or as
    // \u00XX; `text` holds the written bytes, the first in the lowest place. The byte-order mark
    // is written apart (see writeString).
    struct ByteForms {
        std::array<std::uint8_t, 256> width{};
        std::array<std::uint64_t, 256> text{};
    };

    static const ByteForms& byteForms()
    {
        static const ByteForms forms = [] {
            // Characters with a two-character escape, and the letter that follows the backslash.
            constexpr std::string_view escaped = "\"\\/\b\f\n\r\t";
            constexpr std::string_view escapeLetter = "\"\\/bfnrt";
            constexpr std::string_view hex = "0123456789abcdef";
            const auto lowFirst = [](std::string_view bytes) {
                std::uint64_t word = 0;
                for (std::size_t i = bytes.size(); i-- > 0;)
                    word = (word << 8) | static_cast<unsigned char>(bytes[i]);
                return word;
            };
            ByteForms made;
            for (std::size_t c = 0; c < 256; ++c) {
                if (c < 0x20) {
                    const char unicode[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                    made.width[c] = 6;
                    made.text[c] = lowFirst(std::string_view(unicode, sizeof unicode));
                } else {
                    made.width[c] = 1;
                    made.text[c] = c;
                }
            }
            for (std::size_t i = 0; i < escaped.size(); ++i) {
                const auto c = static_cast<unsigned char>(escaped[i]);
                const char pair[] = {'\\', escapeLetter[i]};
                made.width[c] = 2;
                made.text[c] = lowFirst(std::string_view(pair, sizeof pair));
            }
            return made;
        }();
        return forms;
    }

    static constexpr std::string_view byteOrderMark = "\\ufeff";

    // Pictures in Base64 are most of a configuration's text, so strings are walked eight bytes at
    // a time: a word of plain bytes goes out whole, any other word byte by byte, each byte's form
    // stored as one eight-byte word and the output moved on by its width.
    void writeString(const QByteArray& utf8)
    {
        const ByteForms& forms = byteForms();
        const char* const begin = utf8.constData();
        const char* const end = begin + utf8.size();

        // Room for the longest form (every byte as \u00XX) plus the quotes and the reach of the
        // last eight-byte store; what is left over is given back at the end. Untouched room costs
        // nothing, and measuring first took as long as the writing.
        const std::size_t room = 6 * static_cast<std::size_t>(utf8.size()) + 2 + 8;
        char* const first = m_out.grow(room);
        char* out = first;
        *out++ = '"';
        for (const char* p = begin; p != end;) {
            const char* const wordEnd = end - p >= 8 ? p + 8 : end;
            if (wordEnd - p == 8) {
                const std::uint64_t word = loadLowFirst(p);
                if (isPlainWord(word)) {
                    storeLowFirst(out, word);
                    out += 8;
                    p = wordEnd;
                    continue;
                }
            }
            while (p < wordEnd) {
                const auto c = static_cast<unsigned char>(*p);
                if (c == 0xEF && isByteOrderMark(p, end)) {
                    // A byte-order mark is written escaped: UTF-8 readers (Qt's among them) drop a
                    // raw one at the start of a text, so a name starting with U+FEFF would read
                    // back without it.
                    out = std::copy(byteOrderMark.begin(), byteOrderMark.end(), out);
                    p += 3;
                    continue;
                }
                storeLowFirst(out, forms.text[c]);
                out += forms.width[c];
                ++p;
            }
        }
        *out++ = '"';
        m_out.shrink(room - static_cast<std::size_t>(out - first));
    }

    // Whether all eight bytes of a word are written as themselves. Bytes of 0x80 and above count
    // as not plain, so multi-byte characters (and the byte-order mark) go byte by byte.
    static bool isPlainWord(std::uint64_t word)
    {
        constexpr std::uint64_t ones = 0x0101010101010101ULL;
        constexpr std::uint64_t highs = 0x8080808080808080ULL;
        // Each test is exact as a yes or no for the whole word.
        const auto hasZero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
        const std::uint64_t below0x20 = (word - ones * 0x20) & ~word & highs;
        return (below0x20 | hasZero(word ^ (ones * '"')) | hasZero(word ^ (ones * '\\'))
                | hasZero(word ^ (ones * '/')) | (word & highs))
               == 0;
    }

    // Eight bytes with the first in the lowest place, whatever the machine's byte order.
    static std::uint64_t loadLowFirst(const char* p)
    {
        std::uint64_t word = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&word, p, sizeof word);
        } else {
            for (int i = 7; i >= 0; --i)
                word = (word << 8) | static_cast<unsigned char>(p[i]);
        }
        return word;
    }

    static void storeLowFirst(char* out, std::uint64_t word)
    {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, &word, sizeof word);
        } else {
            for (int i = 0; i < 8; ++i, word >>= 8)
                out[i] = static_cast<char>(word & 0xFF);
        }
    }

    static bool isByteOrderMark(const char* p, const char* end)
    {
        return end - p >= 3 && static_cast<unsigned char>(p[1]) == 0xBB && static_cast<unsigned char>(p[2]) == 0xBF;
    }

    TextBuffer m_out;
    bool m_pretty;
};

} // namespace

JsonResult<QByteArray, JsonWriteError> JsonWriter::write(const JsonValue& value, Format format)
{
    TextBuilder builder(format == Format::pretty);
    if (!builder.writeValue(value, 0))
        return builder.error;
    return builder.take();
}

} // namespace quorbi::json
