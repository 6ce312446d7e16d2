#pragma once

#include <QString>

namespace quorbi {

// The badge label a running application shows (a count or any other text). Badges are made
// through `make`; the plain pair serves comparisons.
struct BadgeInfo {
    QString bundleIdentifier;
    QString badgeText;

    // A label that reads as a whole decimal number (an optional sign, then digits only) of 10 or
    // more becomes "9+", so a slot's badge never outgrows its disc; any other text is kept.
    static BadgeInfo make(QString bundleIdentifier, QString badgeText)
    {
        if (isTenOrMore(badgeText))
            badgeText = QStringLiteral("9+");
        return BadgeInfo{std::move(bundleIdentifier), std::move(badgeText)};
    }

    friend bool operator==(const BadgeInfo&, const BadgeInfo&) = default;

private:
    // Decided on the digits, so a number too long for any integer type still counts.
    static bool isTenOrMore(const QString& text)
    {
        qsizetype start = 0;
        if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
            start = 1;
        if (start == text.size())
            return false;
        qsizetype firstSignificant = -1;
        for (qsizetype i = start; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            if (firstSignificant < 0 && c != QLatin1Char('0'))
                firstSignificant = i;
        }
        if (text.at(0) == QLatin1Char('-') || firstSignificant < 0)
            return false; // negative, or zero
        return text.size() - firstSignificant >= 2;
    }
};

} // namespace quorbi
