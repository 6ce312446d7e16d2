#pragma once

// The closed sets of choices that the settings store as plain texts. Each enumeration's raw text
// is the case's own name; construction from a text matches the whole text exactly and yields no
// value for anything else, leaving the fallback to the reader.

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace quorbi {

enum class AnimationType { fanOut, popIn, instant };
enum class FocusStyle { iconGrow, iconShrink, none };
enum class LabelDisplayMode { onHover, never };
enum class LaunchKeyBadgePosition { bottomLeading, bottomCenter, bottomTrailing, topLeading, topCenter, topTrailing };
enum class LaunchPosition { atMouse, middle, top, left, right, bottom };
// The application catalogue's category filter; held in memory only.
enum class AppCategory { all, external, system };

template <typename E> struct OptionCases;

template <> struct OptionCases<AnimationType> {
    static constexpr std::array<std::pair<AnimationType, std::string_view>, 3> cases{
        {{AnimationType::fanOut, "fanOut"}, {AnimationType::popIn, "popIn"}, {AnimationType::instant, "instant"}}};
};
template <> struct OptionCases<FocusStyle> {
    static constexpr std::array<std::pair<FocusStyle, std::string_view>, 3> cases{
        {{FocusStyle::iconGrow, "iconGrow"}, {FocusStyle::iconShrink, "iconShrink"}, {FocusStyle::none, "none"}}};
};
template <> struct OptionCases<LabelDisplayMode> {
    static constexpr std::array<std::pair<LabelDisplayMode, std::string_view>, 2> cases{
        {{LabelDisplayMode::onHover, "onHover"}, {LabelDisplayMode::never, "never"}}};
};
template <> struct OptionCases<LaunchKeyBadgePosition> {
    static constexpr std::array<std::pair<LaunchKeyBadgePosition, std::string_view>, 6> cases{
        {{LaunchKeyBadgePosition::bottomLeading, "bottomLeading"},
         {LaunchKeyBadgePosition::bottomCenter, "bottomCenter"},
         {LaunchKeyBadgePosition::bottomTrailing, "bottomTrailing"},
         {LaunchKeyBadgePosition::topLeading, "topLeading"},
         {LaunchKeyBadgePosition::topCenter, "topCenter"},
         {LaunchKeyBadgePosition::topTrailing, "topTrailing"}}};
};
template <> struct OptionCases<LaunchPosition> {
    static constexpr std::array<std::pair<LaunchPosition, std::string_view>, 6> cases{
        {{LaunchPosition::atMouse, "atMouse"},
         {LaunchPosition::middle, "middle"},
         {LaunchPosition::top, "top"},
         {LaunchPosition::left, "left"},
         {LaunchPosition::right, "right"},
         {LaunchPosition::bottom, "bottom"}}};
};
template <> struct OptionCases<AppCategory> {
    static constexpr std::array<std::pair<AppCategory, std::string_view>, 3> cases{
        {{AppCategory::all, "all"}, {AppCategory::external, "external"}, {AppCategory::system, "system"}}};
};

// The case's raw text.
template <typename E> QString rawValue(E value)
{
    for (const auto& [option, text] : OptionCases<E>::cases) {
        if (option == value)
            return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    return {};
}

// The case whose raw text equals `text` exactly, or no value.
template <typename E> std::optional<E> fromRawValue(const QString& text)
{
    for (const auto& [option, raw] : OptionCases<E>::cases) {
        if (text == QLatin1StringView(raw.data(), static_cast<qsizetype>(raw.size())))
            return option;
    }
    return std::nullopt;
}

// Every case in declared order.
template <typename E> constexpr auto allCases()
{
    std::array<E, OptionCases<E>::cases.size()> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = OptionCases<E>::cases[i].first;
    return result;
}

// A category identifies itself by its raw text.
inline QString id(AppCategory category)
{
    return rawValue(category);
}

} // namespace quorbi
