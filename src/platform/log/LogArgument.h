/*
 * Lets a log call pass texts, numbers, booleans and enums as one type, through implicit
 * constructors that reduce them to five stored alternatives. Byte texts are read as UTF-8 and
 * integers are widened to 64 bits, so code that formats a value has just these five to tell apart.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace quorbi::log {

// One argument of a log format. Texts, integers, doubles and booleans are kept as they are so
// the format's conversion ("%s", "%ld", "%.1f", "%{bool}d", ...) decides how they read.
class LogArgument {
public:
    using Value = std::variant<QString, std::int64_t, std::uint64_t, double, bool>;

    LogArgument(const QString& text)
        : m_value(text)
    {
    }
    // Without this overload a string literal would convert to bool and log as true. A null pointer
    // becomes "(null)".
    LogArgument(const char* text)
        : m_value(QString::fromUtf8(text ? text : "(null)"))
    {
    }
    LogArgument(std::string_view text)
        : m_value(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
    {
    }
    LogArgument(const std::string& text)
        : LogArgument(std::string_view(text))
    {
    }
    LogArgument(const QByteArray& text)
        : m_value(QString::fromUtf8(text))
    {
    }
    LogArgument(bool value)
        : m_value(value)
    {
    }
    LogArgument(double value)
        : m_value(value)
    {
    }
    LogArgument(float value)
        : m_value(static_cast<double>(value))
    {
    }

    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    LogArgument(T value)
    {
        // Signedness is kept so that "%x" and "%u" can tell the two apart: int -1 is stored as a
        // signed -1, an unsigned 5 as an unsigned 5.
        if constexpr (std::is_signed_v<T>)
            m_value = static_cast<std::int64_t>(value);
        else
            m_value = static_cast<std::uint64_t>(value);
    }

    // An enum logs as its number, so LogLevel::Notice is stored as 2.
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    LogArgument(E value)
        : LogArgument(static_cast<std::underlying_type_t<E>>(value))
    {
    }

    const Value& value() const { return m_value; }

private:
    Value m_value;
};

} // namespace quorbi::log
