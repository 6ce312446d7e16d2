#pragma once

#include <QString>

namespace quorbi::store {

// The order in which a person expects names in a list, as file managers sort them:
// letter case is ignored ("apple" next to "Apple"), runs of digits compare by their numeric
// value ("Ring 2" before "ring 10"), accents count only after the base letters
// ("e" < "é" < "f"), and spaces and punctuation sort before digits, digits before letters.
// Strings equal by all of that still get a fixed order (lower case first, then by code
// units), so sorting is deterministic. Returns <0, 0 or >0; 0 only for identical strings.
int localizedStandardCompare(const QString& lhs, const QString& rhs);

} // namespace quorbi::store
