#pragma once

#include <QString>

namespace quorbi::text {

// Whether every character of `text` has a Unicode numeric type (digits of any script,
// fractions, numerals such as U+4E94). True for an empty text.
bool isAllNumeric(const QString& text);

} // namespace quorbi::text
