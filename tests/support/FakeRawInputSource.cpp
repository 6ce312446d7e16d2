/*
 * Delivers hand-fed input events to registered callbacks. The source and its taps share one list
 * of entries: creating a tap appends an entry, destroying the tap removes it, and the send
 * functions walk the list in order of creation. The source owns the list and taps hold only weak
 * references, so a tap may outlive the source.
 */
#include "support/FakeRawInputSource.h"

#include <algorithm>

namespace quorbi {

struct FakeRawInputSource::Shared {
    // One of the two callbacks is set, and that decides whether the entry is a key tap or a button
    // tap.
    struct Entry {
        int id;
        KeyCallback onKey;
        ButtonCallback onButton;
        bool enabled = true;
    };
    std::vector<Entry> entries;
    int nextId = 1;

    // The pointer holds only until the list next changes, so callers look the entry up afresh each
    // time.
    Entry* find(int id)
    {
        const auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        return it == entries.end() ? nullptr : &*it;
    }
};

class FakeRawInputSource::Tap final : public x11::InputTap {
public:
    Tap(std::weak_ptr<Shared> shared, int id)
        : m_shared(std::move(shared))
        , m_id(id)
    {
    }
    ~Tap() override
    {
        // Once the source is gone there is no entry left to remove.
        if (auto shared = m_shared.lock()) {
            auto& entries = shared->entries;
            entries.erase(
                std::remove_if(entries.begin(), entries.end(), [this](const Shared::Entry& e) { return e.id == m_id; }),
                entries.end());
        }
    }
    void setEnabled(bool enabled) override
    {
        if (auto shared = m_shared.lock()) {
            if (Shared::Entry* entry = shared->find(m_id))
                entry->enabled = enabled;
        }
    }
    // Also false for a tap whose source has been destroyed.
    bool isEnabled() const override
    {
        auto shared = m_shared.lock();
        const Shared::Entry* entry = shared ? shared->find(m_id) : nullptr;
        return entry && entry->enabled;
    }

private:
    std::weak_ptr<Shared> m_shared;
    int m_id;
};

FakeRawInputSource::FakeRawInputSource()
    : m_shared(std::make_shared<Shared>())
{
}

FakeRawInputSource::~FakeRawInputSource() = default;

std::unique_ptr<x11::InputTap> FakeRawInputSource::createKeyTap(KeyCallback callback)
{
    // A failed creation yields null, leaves the count alone and uses up no id.
    if (m_failsTapCreation)
        return nullptr;
    ++m_tapsCreated;
    const int id = m_shared->nextId++;
    m_shared->entries.push_back({id, std::move(callback), {}, true});
    return std::make_unique<Tap>(m_shared, id);
}

std::unique_ptr<x11::InputTap> FakeRawInputSource::createButtonTap(ButtonCallback callback)
{
    if (m_failsTapCreation)
        return nullptr;
    ++m_tapsCreated;
    const int id = m_shared->nextId++;
    m_shared->entries.push_back({id, {}, std::move(callback), true});
    return std::make_unique<Tap>(m_shared, id);
}

void FakeRawInputSource::sendKey(const x11::InputEvent& event)
{
    // Walking a copy keeps the loop valid when a callback creates or destroys taps. The lookup by
    // id skips those destroyed meanwhile, and new ones wait for the next event.
    const auto entries = m_shared->entries; // a callback may remove taps
    for (const auto& entry : entries) {
        if (entry.onKey && entry.enabled && m_shared->find(entry.id))
            entry.onKey(event);
    }
}

bool FakeRawInputSource::sendButton(const x11::InputEvent& event)
{
    bool swallow = false;
    const auto entries = m_shared->entries;
    for (const auto& entry : entries) {
        if (entry.onButton && entry.enabled && m_shared->find(entry.id))
            swallow = entry.onButton(event) || swallow;
    }
    return swallow;
}

int FakeRawInputSource::liveKeyTaps() const
{
    // Disabled taps count as well; destroying a tap is what lowers the number.
    return static_cast<int>(std::count_if(m_shared->entries.begin(), m_shared->entries.end(),
                                          [](const Shared::Entry& e) { return static_cast<bool>(e.onKey); }));
}

int FakeRawInputSource::liveButtonTaps() const
{
    return static_cast<int>(std::count_if(m_shared->entries.begin(), m_shared->entries.end(),
                                          [](const Shared::Entry& e) { return static_cast<bool>(e.onButton); }));
}

} // namespace quorbi
