/*
 * Pairs each dialog request with the next scripted answer, or keeps its callback waiting until
 * answerPending() supplies one.
 */
#include "support/FakeFileDialogs.h"

void FakeFileDialogs::show(const quorbi::FileDialogRequest& request, std::function<void(std::optional<QString>)> done)
{
    m_requests.append(request);
    if (m_answers.empty()) {
        m_pending.push_back(std::move(done));
        return;
    }
    std::optional<QString> path = m_answers.front();
    m_answers.pop_front();
    if (done)
        done(path);
}

bool FakeFileDialogs::answerPending(std::optional<QString> path)
{
    if (m_pending.empty())
        return false;
    // Taken off the queue before it runs, so the callback may itself open another dialog.
    auto done = std::move(m_pending.front());
    m_pending.pop_front();
    if (done)
        done(std::move(path));
    return true;
}
