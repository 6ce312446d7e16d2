#pragma once

#include <QString>
#include <QStringList>

namespace quorbi {

// An alert that asks for one line of text.
struct TextPrompt {
    QString messageText;
    QString informativeText;
    QString placeholder;
    // The text the field starts with.
    QString text;
    // In order; the first accepts the text, any other cancels. Without buttons: "OK", "Cancel".
    QStringList buttons;
};

} // namespace quorbi
