#pragma once

#include "platform/x11/RawInputSource.h"

#include <memory>
#include <vector>

namespace quorbi {

// RawInputSource without an X server, for tests of the detectors above the layer: tap creation
// can be made to fail, and events are fed by hand to every live, enabled tap.
class FakeRawInputSource final : public x11::RawInputSource {
public:
    FakeRawInputSource();
    ~FakeRawInputSource() override;

    std::unique_ptr<x11::InputTap> createKeyTap(KeyCallback callback) override;
    std::unique_ptr<x11::InputTap> createButtonTap(ButtonCallback callback) override;
    bool canSwallowEvents() const override { return m_canSwallow; }

    void setFailsTapCreation(bool fails) { m_failsTapCreation = fails; }
    void setCanSwallowEvents(bool can) { m_canSwallow = can; }

    void sendKey(const x11::InputEvent& event);
    // True when a button tap asked for the event to be swallowed.
    bool sendButton(const x11::InputEvent& event);

    int liveKeyTaps() const;
    int liveButtonTaps() const;
    int tapsCreated() const { return m_tapsCreated; }

private:
    struct Shared;
    class Tap;
    std::shared_ptr<Shared> m_shared;
    bool m_failsTapCreation = false;
    bool m_canSwallow = false;
    int m_tapsCreated = 0;
};

} // namespace quorbi
