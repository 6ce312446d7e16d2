#pragma once

#include "platform/store/StoreError.h"

#include <utility>
#include <variant>

namespace quorbi::store {

// A value or the StoreError that explains why there is none. Store operations report
// failures this way instead of throwing, so a caller never misses one by accident.
template <typename T> class StoreResult {
public:
    StoreResult(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    StoreResult(StoreError error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }

    // Only valid when !ok().
    const StoreError& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, StoreError> m_state;
};

template <> class StoreResult<void> {
public:
    StoreResult() = default;
    StoreResult(StoreError error)
        : m_error(std::move(error))
        , m_failed(true)
    {
    }

    static StoreResult success() { return {}; }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const StoreError& error() const { return m_error; }

private:
    StoreError m_error;
    bool m_failed = false;
};

} // namespace quorbi::store
