/*
 * Plays the user in tests: each alert or prompt is recorded first and then answered from queued
 * replies, with separate queues for button numbers and prompt texts. An alert shown with open()
 * can instead park its callback until answerOpened() releases it. Once declineAll() has run, the
 * queues are no longer consulted and whatever follows is declined at once.
 */
#include "support/ScriptedAlertPresenter.h"

int ScriptedAlertPresenter::nextAnswer()
{
    if (m_answers.empty())
        return 0;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QStringList ScriptedAlertPresenter::messages() const
{
    QStringList texts;
    for (const Shown& shown : m_shown)
        texts << shown.alert.messageText;
    return texts;
}

int ScriptedAlertPresenter::runModal(const quorbi::Alert& alert)
{
    m_shown.append({Kind::modal, alert, {}, {}, false});
    return m_declinedAll ? declined : nextAnswer();
}

void ScriptedAlertPresenter::open(const quorbi::Alert& alert, QWidget* parent, std::function<void(int)> answered)
{
    m_shown.append({Kind::opened, alert, {}, {}, parent != nullptr});
    if (m_holdOpened && !m_declinedAll) {
        m_held.push_back(std::move(answered));
        return;
    }
    const int answer = m_declinedAll ? declined : nextAnswer();
    if (answered)
        answered(answer);
}

// The callback leaves the queue before it runs, so one that opens another alert can change m_held
// without disturbing this call.
bool ScriptedAlertPresenter::answerOpened(int button)
{
    if (m_held.empty())
        return false;
    auto answered = std::move(m_held.front());
    m_held.pop_front();
    if (answered)
        answered(button);
    return true;
}

void ScriptedAlertPresenter::promptText(const quorbi::TextPrompt& prompt, QWidget* parent,
                                        std::function<void(std::optional<QString>)> answered)
{
    quorbi::Alert alert{prompt.messageText, prompt.informativeText, quorbi::Alert::Style::informational,
                        prompt.buttons};
    m_shown.append({Kind::prompt, alert, prompt.text, prompt.placeholder, parent != nullptr});
    std::optional<QString> answer = prompt.text;
    if (m_declinedAll) {
        answer.reset();
    } else if (!m_promptAnswers.empty()) {
        answer = m_promptAnswers.front();
        m_promptAnswers.pop_front();
    }
    if (answered)
        answered(answer);
}

// The flag goes up before the loop: an alert that a callback opens meanwhile is then declined at
// once instead of being held, so the queue can only shrink.
void ScriptedAlertPresenter::declineAll()
{
    m_declinedAll = true;
    while (answerOpened(declined)) { }
}
