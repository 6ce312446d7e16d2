#pragma once

// Answers open and save dialogs from a script and records what was asked.
#include "components/FileDialogs.h"

#include <QList>

#include <deque>
#include <functional>
#include <optional>

class FakeFileDialogs : public quorbi::FileDialogs {
public:
    // The next answers, in order: a path, or nothing for a cancelled dialog. A dialog with no
    // scripted answer waits until answerPending().
    void answer(std::optional<QString> path) { m_answers.push_back(std::move(path)); }
    // Answers the oldest waiting dialog; false when none waits.
    bool answerPending(std::optional<QString> path);

    const QList<quorbi::FileDialogRequest>& requests() const { return m_requests; }
    int pendingCount() const { return int(m_pending.size()); }

    void show(const quorbi::FileDialogRequest& request, std::function<void(std::optional<QString>)> done) override;

private:
    std::deque<std::optional<QString>> m_answers;
    std::deque<std::function<void(std::optional<QString>)>> m_pending;
    QList<quorbi::FileDialogRequest> m_requests;
};
