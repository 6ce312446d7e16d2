#pragma once

#include "shared/OptionEnumerations.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace quorbi::triggers {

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

} // namespace quorbi::triggers

namespace quorbi {

template <> struct OptionCases<triggers::MouseClickPattern> {
    using MouseClickPattern = triggers::MouseClickPattern;
    static constexpr std::array<std::pair<MouseClickPattern, std::string_view>, 6> cases{
        {{MouseClickPattern::rightHoldLeft, "RightHold+Left"},
         {MouseClickPattern::leftHoldRight, "LeftHold+Right"},
         {MouseClickPattern::rightHoldMiddle, "RightHold+Middle"},
         {MouseClickPattern::leftHoldMiddle, "LeftHold+Middle"},
         {MouseClickPattern::middleHoldLeft, "MiddleHold+Left"},
         {MouseClickPattern::middleHoldRight, "MiddleHold+Right"}}};
};

} // namespace quorbi

namespace quorbi::triggers {

inline constexpr std::array<MouseClickPattern, 6> allMouseClickPatterns = allCases<MouseClickPattern>();

inline std::optional<MouseClickPattern> mouseClickPatternFromRawValue(const QString& text)
{
    return fromRawValue<MouseClickPattern>(text);
}

} // namespace quorbi::triggers
