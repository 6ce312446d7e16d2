#pragma once

#include "base/Result.h"

namespace quorbi::json {

// A value, or the decode or write error that explains why there is none.
template <typename T, typename E> using JsonResult = base::Result<T, E>;

} // namespace quorbi::json
