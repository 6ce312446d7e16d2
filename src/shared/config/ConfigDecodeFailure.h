#pragma once

#include "platform/json/JsonDecodeError.h"

#include <QString>

namespace quorbi {

// What the user is told when a configuration document cannot be read: the failing key or key
// path and a detail that says what went wrong there.
//
//   missing key     field: the key              detail: "Required field missing: " + description
//   null value      field: path, or "unknown"   detail: "Value not found - expected <type>: " + description
//   wrong type      field: path, or "unknown"   detail: "Type mismatch - expected <type>: " + description
//   corrupted data  field: "data"               detail: "Data corrupted: " + description
//
// Paths join their keys with " → " ("rings → Index 0 → radius").
struct ConfigDecodeFailure {
    QString field;
    QString detail;

    static ConfigDecodeFailure fromError(const json::JsonDecodeError& error);

    // "Failed to decode '<field>': <detail>. The config file may be corrupted or from an
    // incompatible version.", with one full stop after a detail that already ends in one.
    QString message() const;
};

} // namespace quorbi
