#pragma once

#include <QString>
#include <QStringList>

namespace quorbi {

// What an alert says and which answers it offers. The first button is the affirmative one and
// the default; every other answer, closing the box included, counts as declining.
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
};

} // namespace quorbi
