#pragma once

#include <QString>

namespace quorbi::store {

enum class SortOrder { Forward, Reverse };

// One sort key of a fetch: an attribute of the fetched record type and a direction. Records
// without a value come first in forward order. Texts sort with localizedStandardCompare.
struct SortDescriptor {
    QString attribute{};
    SortOrder order = SortOrder::Forward;
};

} // namespace quorbi::store
