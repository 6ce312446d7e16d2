#pragma once

#include "platform/json/JsonPathComponent.h"

#include <QString>

namespace quorbi::json {

// Why a value could not be written as JSON text: a double that is not finite, or a date that
// has no whole-second UTC text (invalid, or outside the years 1 to 9999). `codingPath` leads to
// the offending value.
struct JsonWriteError {
    JsonPath codingPath;
    QString debugDescription;

    QString pathText() const { return jsonPathText(codingPath); }

    // One readable line for logs, e.g.
    // Invalid value at "rings → Index 0 → radius": Unable to encode nan directly in JSON.
    QString description() const;

    friend bool operator==(const JsonWriteError&, const JsonWriteError&) = default;
};

} // namespace quorbi::json
