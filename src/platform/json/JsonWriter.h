#pragma once

#include "platform/json/JsonResult.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriteError.h"

#include <QByteArray>

namespace quorbi::json {

// Writes a JsonValue as UTF-8 JSON text.
//
// pretty:  two-space indentation, one member or element per line, `"key" : value`,
//          empty containers as {} and []; no line break after the last brace.
// compact: no white space at all: {"a":1,"b":[1,2]}.
//
// Both forms sort the keys of every object by code point (unless the object keeps its own
// order), write "/" as "\/", escape '"' '\\' and the control characters (\b \f \n \r \t, the
// others as \u00xx) and U+FEFF (as \ufeff, which a UTF-8 reader would drop at the start of a
// text), and write everything else, non-ASCII included, as raw UTF-8. Integers are
// written exactly, doubles in their shortest round-trip form without a needless fraction
// (400.0 → 400). A NaN or infinite double, or a date without a whole-second UTC text, fails the
// whole write: the error names the offending value's path and no text is returned.
class JsonWriter {
public:
    enum class Format { pretty, compact };

    static JsonResult<QByteArray, JsonWriteError> write(const JsonValue& value, Format format);
};

} // namespace quorbi::json
