#pragma once

#include "platform/store/SortDescriptor.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace quorbi::store {

class ModelObject;

// What a fetch returns: the records of one type for which `predicate` holds (all when it is
// empty), ordered by `sortBy` (ties keep insertion order), at most `fetchLimit` of them.
// A limit of 0 means no limit, as in the original framework.
template <typename T = ModelObject> struct FetchDescriptor {
    std::function<bool(const T&)> predicate{};
    std::vector<SortDescriptor> sortBy{};
    std::optional<std::size_t> fetchLimit{};
};

} // namespace quorbi::store
