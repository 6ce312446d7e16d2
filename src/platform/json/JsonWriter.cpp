#include "platform/json/JsonWriter.h"

#include "platform/json/JsonTextForm.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace quorbi::json {

namespace {

class TextBuilder {
public:
    explicit TextBuilder(bool pretty)
        : m_pretty(pretty)
    {
        m_out.reserve(4096);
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
            m_out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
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
            m_out.append(text->constData(), static_cast<std::size_t>(text->size()));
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

    QByteArray take() const { return QByteArray(m_out.data(), static_cast<qsizetype>(m_out.size())); }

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
    // \u00XX. The byte-order mark is written apart (see writeString).
    struct ByteForms {
        std::array<std::uint8_t, 256> width{};
        std::array<char, 256> letter{};
    };

    static const ByteForms& byteForms()
    {
        static const ByteForms forms = [] {
            // Characters with a two-character escape, and the letter that follows the backslash.
            constexpr std::string_view escaped = "\"\\/\b\f\n\r\t";
            constexpr std::string_view escapeLetter = "\"\\/bfnrt";
            ByteForms made;
            for (std::size_t c = 0; c < 256; ++c)
                made.width[c] = c < 0x20 ? 6 : 1;
            for (std::size_t i = 0; i < escaped.size(); ++i) {
                const auto c = static_cast<unsigned char>(escaped[i]);
                made.width[c] = 2;
                made.letter[c] = escapeLetter[i];
            }
            return made;
        }();
        return forms;
    }

    void writeString(const QByteArray& utf8)
    {
        static const char hex[] = "0123456789abcdef";
        static constexpr std::string_view byteOrderMark = "\\ufeff";
        const ByteForms& forms = byteForms();
        const char* const begin = utf8.constData();
        const char* const end = begin + utf8.size();

        // Measured first, so the text grows once per string rather than once per escape:
        // pictures in Base64 escape every few characters.
        std::size_t length = 2;
        for (const char* p = begin; p != end; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == 0xEF && isByteOrderMark(p, end)) {
                length += byteOrderMark.size();
                p += 2;
                continue;
            }
            length += forms.width[c];
        }

        const std::size_t start = m_out.size();
        m_out.resize(start + length);
        char* out = m_out.data() + start;
        *out++ = '"';
        for (const char* p = begin; p != end; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == 0xEF && isByteOrderMark(p, end)) {
                // A byte-order mark is written escaped: UTF-8 readers (Qt's among them) drop a
                // raw one at the start of a text, so a name starting with U+FEFF would read
                // back without it.
                out = std::copy(byteOrderMark.begin(), byteOrderMark.end(), out);
                p += 2;
                continue;
            }
            switch (forms.width[c]) {
            case 1:
                *out++ = static_cast<char>(c);
                break;
            case 2:
                *out++ = '\\';
                *out++ = forms.letter[c];
                break;
            default:
                *out++ = '\\';
                *out++ = 'u';
                *out++ = '0';
                *out++ = '0';
                *out++ = hex[c >> 4];
                *out++ = hex[c & 0xF];
                break;
            }
        }
        *out = '"';
    }

    static bool isByteOrderMark(const char* p, const char* end)
    {
        return end - p >= 3 && static_cast<unsigned char>(p[1]) == 0xBB && static_cast<unsigned char>(p[2]) == 0xBF;
    }

    // std::string appends of small fragments are far cheaper than QByteArray's; one copy at the end.
    std::string m_out;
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
