#pragma once

#include "components/Alert.h"
#include "components/TextPrompt.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quorbi {

// Shows alerts and asks the user; tests answer through a scripted twin. Answers are button
// indexes in the order the alert lists them.
class AlertPresenting {
public:
    // The answer of an alert that was closed without one of its buttons.
    static constexpr int declined = -1;

    virtual ~AlertPresenting() = default;

    // Shows `alert` and waits for the answer.
    virtual int runModal(const Alert& alert) = 0;

    // Shows `alert` modal to `parent`'s window (to the whole program when null) and returns at
    // once; `answered` receives the answer later, on the GUI thread.
    virtual void open(const Alert& alert, QWidget* parent, std::function<void(int)> answered) = 0;

    // Asks for one line of text, modal like open(); `answered` receives the text, or nothing
    // when the prompt was cancelled.
    virtual void promptText(const TextPrompt& prompt, QWidget* parent,
                            std::function<void(std::optional<QString>)> answered) = 0;

    // Answers every alert and prompt now showing as declined, and every later runModal at once
    // the same way: the program is on its way out (a termination signal arrived during start-up).
    virtual void declineAll() = 0;
};

} // namespace quorbi
