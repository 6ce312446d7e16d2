#pragma once

#include <QString>

namespace quorbi {

// `text` without blanks (Unicode space separators) and tabs at either end. Line breaks are
// kept: unlike QString::trimmed, a trailing "\n" stays part of the text.
QString trimBlanksAndTabs(const QString& text);

} // namespace quorbi
