#pragma once

#include <QString>

#include <array>
#include <optional>

namespace quorbi {

// A mouse-button chord: one button held while another is pressed. The stored text is the
// setting's value ("RightHold+Left", ...); parsing matches the whole text exactly.
enum class MouseClickPattern {
    rightHoldLeft,
    leftHoldRight,
    rightHoldMiddle,
    leftHoldMiddle,
    middleHoldLeft,
    middleHoldRight,
};

inline constexpr std::array<MouseClickPattern, 6> allMouseClickPatterns{
    MouseClickPattern::rightHoldLeft,  MouseClickPattern::leftHoldRight,  MouseClickPattern::rightHoldMiddle,
    MouseClickPattern::leftHoldMiddle, MouseClickPattern::middleHoldLeft, MouseClickPattern::middleHoldRight};

QString rawValue(MouseClickPattern pattern);
std::optional<MouseClickPattern> mouseClickPatternFromRawValue(const QString& text);

} // namespace quorbi
