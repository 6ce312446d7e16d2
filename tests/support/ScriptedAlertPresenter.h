#pragma once

// Answers alerts from a script and records what was shown, for tests of code that asks the user.
#include "components/AlertPresenting.h"

#include <QList>
#include <QString>

#include <deque>
#include <optional>

class ScriptedAlertPresenter : public quorbi::AlertPresenting {
public:
    enum class Kind {
        modal,
        opened,
        prompt,
    };
    struct Shown {
        Kind kind = Kind::modal;
        quorbi::Alert alert; // for a prompt: its message, informative text and buttons
        QString promptText; // the prompt's starting text
        QString placeholder;
        bool hadParent = false;
    };

    // The next answers, in order; an alert with no scripted answer is answered with the first
    // button (a prompt with its starting text).
    void answer(int button) { m_answers.push_back(button); }
    void answerPrompt(std::optional<QString> text) { m_promptAnswers.push_back(std::move(text)); }

    // Alerts shown with open() are answered at once unless this is set; then they wait for
    // answerOpened().
    void holdOpened(bool hold) { m_holdOpened = hold; }
    // Answers the oldest held alert; false when none waits.
    bool answerOpened(int button);

    const QList<Shown>& shown() const { return m_shown; }
    QStringList messages() const;
    bool declinedAll() const { return m_declinedAll; }

    int runModal(const quorbi::Alert& alert) override;
    void open(const quorbi::Alert& alert, QWidget* parent, std::function<void(int)> answered) override;
    void promptText(const quorbi::TextPrompt& prompt, QWidget* parent,
                    std::function<void(std::optional<QString>)> answered) override;
    void declineAll() override;

private:
    int nextAnswer();

    std::deque<int> m_answers;
    std::deque<std::optional<QString>> m_promptAnswers;
    std::deque<std::function<void(int)>> m_held;
    QList<Shown> m_shown;
    bool m_holdOpened = false;
    bool m_declinedAll = false;
};
