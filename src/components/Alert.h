#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorbi {

// What an alert says and which answers it offers. The first button is the affirmative one and
// the default; every other answer, closing the box included, counts as declining. An alert that
// names a cancel button instead makes that one the default and the answer to Escape, and may mark
// a destructive button, drawn in red.
struct Alert {
    enum class Style {
        informational,
        warning,
        critical,
    };

    QString messageText;
    QString informativeText;
    Style style = Style::informational;
    // In order; an alert without buttons shows "OK".
    QStringList buttons;
    // Indexes into `buttons`.
    std::optional<int> cancelButton{};
    std::optional<int> destructiveButton{};
};

} // namespace quorbi
