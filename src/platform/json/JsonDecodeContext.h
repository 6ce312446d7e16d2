#pragma once

#include "platform/json/JsonDecodeError.h"

#include <optional>

namespace quorbi::json {

// The state one decoding shares between its readers: the first error met. Once it holds an
// error every reader of the same decoding stops reading and answers default values, so a
// record's decoder can read all its fields unconditionally and check once at the end.
class JsonDecodeContext {
public:
    bool failed() const { return m_error.has_value(); }
    const std::optional<JsonDecodeError>& error() const { return m_error; }

    // Keeps only the first error.
    void fail(JsonDecodeError error)
    {
        if (!m_error)
            m_error = std::move(error);
    }

private:
    std::optional<JsonDecodeError> m_error;
};

} // namespace quorbi::json
