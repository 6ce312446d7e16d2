#include "support/FakeFileDialogs.h"

namespace quorbi {

void FakeFileDialogs::show(const FileDialogRequest& request, std::function<void(std::optional<QString>)> done)
{
    m_requests.push_back(request);
    m_pending.push_back(std::move(done));
}

bool FakeFileDialogs::answer(const std::optional<QString>& path)
{
    if (m_pending.empty())
        return false;
    auto done = std::move(m_pending.front());
    m_pending.erase(m_pending.begin());
    if (done)
        done(path);
    return true;
}

} // namespace quorbi
