#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorbi::workspace {

// The argument quoting of a desktop entry's Exec key. The key-file escapes (\s, \\, ...) are a
// separate, outer layer that GKeyFile applies on reading and writing.
class ExecLine {
public:
    // The argument vector of an Exec value with its field codes (%f, %U, %i, ...) removed and
    // "%%" read as "%". Nothing for an unterminated quote or an empty line.
    static std::optional<QStringList> split(const QString& exec);

    // One argument written so that split() gives it back unchanged: quoted when it holds a
    // reserved character, with '"', '`', '$' and '\' escaped inside the quotes, and '%' doubled.
    static QString quote(const QString& argument);
};

} // namespace quorbi::workspace
