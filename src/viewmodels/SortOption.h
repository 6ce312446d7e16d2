#pragma once

#include <QString>

#include <array>
#include <optional>

namespace quorbi {

// The order of a catalogue. Each option's raw text is also its label in the sort menus.
enum class SortOption { name, nameReversed };

// Every option in menu order.
const std::array<SortOption, 2>& allSortOptions();

// "Name" or "Name (Z-A)".
QString rawValue(SortOption option);

// The option whose raw text is exactly `text`; nothing for any other text.
std::optional<SortOption> sortOptionFromRawValue(const QString& text);

} // namespace quorbi
