/*
 * Parses dotted numbers into a list of integers and compares two such lists part by part, padding
 * the shorter with zeros.
 */
#include "platform/update/VersionNumber.h"

namespace quorbi::update {

std::optional<VersionNumber> VersionNumber::parse(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QList<quint64> parts;
    for (const QStringView part : QStringView(text).split(QLatin1Char('.'))) {
        // Splitting keeps empty parts, so "2..1" and "2." are refused here. Eighteen digits at
        // most stay below 10^18, which fits in quint64, so the accumulation below cannot overflow.
        if (part.isEmpty() || part.size() > 18)
            return std::nullopt;
        quint64 value = 0;
        for (const QChar digit : part) {
            if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
                return std::nullopt;
            // For "10" the value goes 0, 1, then 1 * 10 + 0 = 10.
            value = value * 10 + static_cast<quint64>(digit.unicode() - u'0');
        }
        parts.append(value);
    }
    return VersionNumber(std::move(parts));
}

int VersionNumber::compare(const VersionNumber& a, const VersionNumber& b)
{
    const qsizetype count = std::max(a.m_parts.size(), b.m_parts.size());
    for (qsizetype i = 0; i < count; ++i) {
        const quint64 left = a.m_parts.value(i, 0);
        const quint64 right = b.m_parts.value(i, 0);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

} // namespace quorbi::update
