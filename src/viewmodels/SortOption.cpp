/*
 * Turns sort options into their raw texts and back; the way back tries each listed option through
 * rawValue, so the text must match in full, case included.
 */
#include "viewmodels/SortOption.h"

namespace quorbi {

const std::array<SortOption, 2>& allSortOptions()
{
    static const std::array<SortOption, 2> options{SortOption::name, SortOption::nameReversed};
    return options;
}

QString rawValue(SortOption option)
{
    switch (option) {
    case SortOption::name:
        return QStringLiteral("Name");
    case SortOption::nameReversed:
        return QStringLiteral("Name (Z-A)");
    }
    // Reached only by a value outside the enum.
    return {};
}

std::optional<SortOption> sortOptionFromRawValue(const QString& text)
{
    for (const SortOption option : allSortOptions()) {
        if (rawValue(option) == text)
            return option;
    }
    return std::nullopt;
}

} // namespace quorbi
