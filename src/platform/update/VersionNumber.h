#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorbi::update {

// A dotted, numeric version ("2", "2.1", "2.1.10"). Parts compare as numbers, left to right,
// and a missing part counts as 0, so "2.1" equals "2.1.0" and "2.10" is newer than "2.9".
class VersionNumber {
public:
    // Nothing for an empty text, an empty part, or a part that is not a decimal number.
    static std::optional<VersionNumber> parse(const QString& text);

    // Negative, zero or positive as `a` is older than, equal to or newer than `b`.
    static int compare(const VersionNumber& a, const VersionNumber& b);

    friend bool operator<(const VersionNumber& a, const VersionNumber& b) { return compare(a, b) < 0; }
    friend bool operator==(const VersionNumber& a, const VersionNumber& b) { return compare(a, b) == 0; }

private:
    explicit VersionNumber(QList<quint64> parts)
        : m_parts(std::move(parts))
    {
    }

    QList<quint64> m_parts;
};

} // namespace quorbi::update
