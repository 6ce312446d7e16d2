#pragma once

#include <utility>
#include <variant>

namespace quorbi::json {

// A value or the error that explains why there is none; the JSON layer reports every failure
// this way instead of throwing.
template <typename T, typename E> class JsonResult {
public:
    JsonResult(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    JsonResult(E error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    // Only valid when !ok().
    const E& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

} // namespace quorbi::json
