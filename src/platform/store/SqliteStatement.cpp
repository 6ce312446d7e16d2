#include "platform/store/SqliteStatement.h"

#include <QStringDecoder>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quorbi::store {

namespace {

// Text that is exactly a decimal integer literal within 64 bits ("12", "-7"); no blanks, no
// sign "+", no fraction, nothing after it.
std::optional<std::int64_t> integerText(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Text that is exactly a decimal number ("2.5", "1e3", "-Inf" as SQLite writes an infinity);
// NaN is no number a column can hold, so it does not count.
std::optional<double> numberText(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || std::isnan(value))
        return std::nullopt;
    return value;
}

// The shortest text that reads back as exactly `value` (std::from_chars round trip).
QString exactNumberText(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return QString();
    return QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));
}

int bindBytes(sqlite3_stmt* statement, int index, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return sqlite3_bind_zeroblob(statement, index, 0);
    return sqlite3_bind_blob64(statement, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                               SQLITE_TRANSIENT);
}

} // namespace

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

int SqliteStatement::bindText(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // A null QByteArray may hand out a null pointer, which SQLite would bind as NULL; an
    // empty text must stay an empty text.
    static const char empty[] = "";
    const char* data = utf8.isEmpty() ? empty : utf8.constData();
    return sqlite3_bind_text64(m_statement, index, data, static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

int SqliteStatement::bindInt64(int index, std::int64_t value)
{
    return sqlite3_bind_int64(m_statement, index, value);
}

int SqliteStatement::bind(int index, const StoreValue& value)
{
    return std::visit(
        [&](const auto& v) -> int {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return sqlite3_bind_null(m_statement, index);
            else if constexpr (std::is_same_v<V, QString>)
                return bindText(index, v);
            else if constexpr (std::is_same_v<V, std::int64_t>)
                return sqlite3_bind_int64(m_statement, index, v);
            else if constexpr (std::is_same_v<V, double>)
                return sqlite3_bind_double(m_statement, index, v);
            else if constexpr (std::is_same_v<V, bool>)
                return sqlite3_bind_int64(m_statement, index, v ? 1 : 0);
            else if constexpr (std::is_same_v<V, StoreDate>)
                return sqlite3_bind_double(m_statement, index, v.secondsSinceReference);
            else if constexpr (std::is_same_v<V, QByteArray>)
                return bindBytes(m_statement, index, v);
            else
                return bindBytes(m_statement, index, v.toRfc4122());
        },
        value);
}

int SqliteStatement::bindIntoTextColumn(int index, const StoreValue& value)
{
    if (const auto* number = std::get_if<double>(&value)) {
        // NaN has no text that reads back as a number; a REAL column would keep no value either.
        if (std::isnan(*number))
            return sqlite3_bind_null(m_statement, index);
        return bindText(index, exactNumberText(*number));
    }
    if (const auto* date = std::get_if<StoreDate>(&value)) {
        if (std::isnan(date->secondsSinceReference))
            return sqlite3_bind_null(m_statement, index);
        return bindText(index, exactNumberText(date->secondsSinceReference));
    }
    return bind(index, value);
}

int SqliteStatement::step()
{
    return sqlite3_step(m_statement);
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString SqliteStatement::columnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int bytes = sqlite3_column_bytes(m_statement, column);
    if (!text)
        return QString();
    if (bytes <= 0)
        return QStringLiteral(""); // an empty text, not a null one
    // QString::fromUtf8 drops a byte-order mark at the start; the store gives back what it saved.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text, bytes));
}

std::string_view SqliteStatement::columnUtf8(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    const int bytes = sqlite3_column_bytes(m_statement, column);
    return text && bytes > 0 ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
}

StoreValue SqliteStatement::columnValue(int column, AttributeType type) const
{
    const int storage = sqlite3_column_type(m_statement, column);
    if (storage == SQLITE_NULL)
        return std::monostate{};

    // A column declared with another SQL type than the attribute's (a damaged or hand-made
    // store) makes SQLite keep a written value in another storage class: a number in a VARCHAR
    // column is stored as its text, a numeric-looking text in an INTEGER or FLOAT column as a
    // number. Such values are taken back only where the conversion is exact.
    switch (type) {
    case AttributeType::String:
        if (storage == SQLITE_TEXT)
            return columnText(column);
        if (storage == SQLITE_INTEGER)
            return QString::number(static_cast<qlonglong>(sqlite3_column_int64(m_statement, column)));
        if (storage == SQLITE_FLOAT) {
            const QString text = exactNumberText(sqlite3_column_double(m_statement, column));
            if (!text.isEmpty())
                return text;
        }
        return std::monostate{};
    case AttributeType::Int:
        if (storage == SQLITE_INTEGER)
            return static_cast<std::int64_t>(sqlite3_column_int64(m_statement, column));
        if (storage == SQLITE_FLOAT) {
            if (const auto whole = wholeInt64(sqlite3_column_double(m_statement, column)))
                return *whole;
        }
        if (storage == SQLITE_TEXT) {
            if (const auto whole = integerText(columnUtf8(column)))
                return *whole;
        }
        return std::monostate{};
    case AttributeType::Bool:
        if (storage == SQLITE_INTEGER)
            return sqlite3_column_int64(m_statement, column) != 0;
        if (storage == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(m_statement, column);
            if (std::isfinite(v))
                return v != 0.0;
        }
        if (storage == SQLITE_TEXT) {
            if (const auto whole = integerText(columnUtf8(column)))
                return *whole != 0;
        }
        return std::monostate{};
    case AttributeType::Double:
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            return sqlite3_column_double(m_statement, column);
        if (storage == SQLITE_TEXT) {
            if (const auto number = numberText(columnUtf8(column)))
                return *number;
        }
        return std::monostate{};
    case AttributeType::Date: {
        std::optional<double> seconds;
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            seconds = sqlite3_column_double(m_statement, column);
        else if (storage == SQLITE_TEXT)
            seconds = numberText(columnUtf8(column));
        if (seconds && std::isfinite(*seconds))
            return StoreDate{*seconds};
        return std::monostate{};
    }
    case AttributeType::Data:
        if (storage == SQLITE_BLOB) {
            const int bytes = sqlite3_column_bytes(m_statement, column);
            const void* blob = sqlite3_column_blob(m_statement, column);
            // A zero-length blob comes back as a null pointer: it is empty data, not no data.
            if (bytes <= 0 || !blob)
                return QByteArray("");
            return QByteArray(static_cast<const char*>(blob), bytes);
        }
        return std::monostate{};
    case AttributeType::UUID:
        if (storage == SQLITE_BLOB && sqlite3_column_bytes(m_statement, column) == 16) {
            const void* blob = sqlite3_column_blob(m_statement, column);
            return QUuid::fromRfc4122(QByteArrayView(static_cast<const char*>(blob), 16));
        }
        return std::monostate{};
    }
    return std::monostate{};
}

} // namespace quorbi::store
