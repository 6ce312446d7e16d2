#pragma once

#include "platform/store/AttributeCondition.h"
#include "platform/store/SortDescriptor.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace quorbi::store {

class ModelObject;

// What a fetch returns: the records of one type that meet every one of `conditions` and for
// which `predicate` holds (all when both are empty), ordered by `sortBy` (ties keep insertion
// order), at most `fetchLimit` of them. A limit of 0 means no limit, as in the original
// framework. The conditions are tested in the store, before a row is made into a record; the
// predicate sees only records that meet them. A record the context already holds is tested on
// its own values; when another connection has changed its row since, that row may have to
// meet them as well. A condition on an attribute the record type does not have, or with a
// value of another type than the attribute's, fails the fetch.
template <typename T = ModelObject> struct FetchDescriptor {
    std::function<bool(const T&)> predicate{};
    std::vector<SortDescriptor> sortBy{};
    std::optional<std::size_t> fetchLimit{};
    std::vector<AttributeCondition> conditions{};
};

} // namespace quorbi::store
