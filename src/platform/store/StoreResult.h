#pragma once

#include "base/Result.h"
#include "platform/store/StoreError.h"

namespace quorbi::store {

// A value, or the StoreError that explains why there is none.
template <typename T> using StoreResult = base::Result<T, StoreError>;

} // namespace quorbi::store
