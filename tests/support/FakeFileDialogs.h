#pragma once

#include "components/FileDialogRequest.h"
#include "components/FileDialogs.h"

#include <functional>
#include <optional>
#include <vector>

namespace quorbi {

// File dialogs answered by the test: each request is kept with its answer callback until the
// test answers it with a path or a cancel.
class FakeFileDialogs final : public FileDialogs {
public:
    void show(const FileDialogRequest& request, std::function<void(std::optional<QString>)> done) override;

    // Answers the oldest open dialog; false when none is open.
    bool answer(const std::optional<QString>& path);
    int openCount() const { return static_cast<int>(m_pending.size()); }
    // Every request ever made, oldest first.
    const std::vector<FileDialogRequest>& requests() const { return m_requests; }

private:
    std::vector<FileDialogRequest> m_requests;
    std::vector<std::function<void(std::optional<QString>)>> m_pending;
};

} // namespace quorbi
