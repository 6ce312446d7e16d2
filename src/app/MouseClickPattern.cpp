/*
 * Turns mouse chords into their stored text and back. The switch is the one place the spellings
 * live, since parsing compares against its output.
 */
#include "app/MouseClickPattern.h"

namespace quorbi {

QString rawValue(MouseClickPattern pattern)
{
    switch (pattern) {
    case MouseClickPattern::rightHoldLeft:
        return QStringLiteral("RightHold+Left");
    case MouseClickPattern::leftHoldRight:
        return QStringLiteral("LeftHold+Right");
    case MouseClickPattern::rightHoldMiddle:
        return QStringLiteral("RightHold+Middle");
    case MouseClickPattern::leftHoldMiddle:
        return QStringLiteral("LeftHold+Middle");
    case MouseClickPattern::middleHoldLeft:
        return QStringLiteral("MiddleHold+Left");
    case MouseClickPattern::middleHoldRight:
        return QStringLiteral("MiddleHold+Right");
    }
    // Reached only by a value outside the enumerators; no listed pattern yields this null string,
    // so empty text never parses.
    return {};
}

std::optional<MouseClickPattern> mouseClickPatternFromRawValue(const QString& text)
{
    // "LeftHold+Right" fails against the first entry and returns on the second.
    for (const MouseClickPattern pattern : allMouseClickPatterns) {
        if (rawValue(pattern) == text)
            return pattern;
    }
    return std::nullopt;
}

} // namespace quorbi
