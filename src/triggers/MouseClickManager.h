#pragma once

#include "platform/x11/InputEvent.h"
#include "triggers/MouseClickPattern.h"
#include "triggers/MouseShortcutManaging.h"
#include "triggers/PermissionState.h"

#include <QObject>

#include <memory>
#include <optional>

namespace quorbi::x11 {
class InputTap;
}
namespace quorbi::x11 {
class RawInputSource;
}

namespace quorbi::triggers {

// Recognises the configured mouse-button chord anywhere on the desktop: the press of the
// completing button while the held button is down fires once, and fires again only after a
// button has been released. The completing press is reported as one to swallow; X11 cannot
// hold it back from other windows, which the input layer reports.
class MouseClickManager : public MouseShortcutManaging {
    Q_OBJECT
public:
    // `input` must outlive the manager; `permissions` is the program's one permission state.
    explicit MouseClickManager(x11::RawInputSource& input,
                               std::shared_ptr<PermissionState> permissions = std::make_shared<PermissionState>(),
                               QObject* parent = nullptr);
    ~MouseClickManager() override;

    std::uint32_t lastTriggerTime() const override { return m_lastTriggerTime; }

    bool registerPattern(const QString& text) override;
    void clearPattern() override { m_registeredPattern.reset(); }
    void setupEventTap() override;
    // One step of the chord detector; true when this event completes the chord.
    bool handleEvent(const x11::InputEvent& event);

    std::optional<MouseClickPattern> registeredPattern() const { return m_registeredPattern; }
    bool hasEventTap() const { return m_eventTap != nullptr; }
    bool leftMouseIsDown() const { return m_leftMouseIsDown; }
    bool rightMouseIsDown() const { return m_rightMouseIsDown; }
    bool middleMouseIsDown() const { return m_middleMouseIsDown; }
    bool justTriggered() const { return m_justTriggered; }

private:
    x11::RawInputSource& m_input;
    std::shared_ptr<PermissionState> m_permissions;
    std::unique_ptr<x11::InputTap> m_eventTap;
    bool m_rightMouseIsDown = false;
    bool m_leftMouseIsDown = false;
    bool m_middleMouseIsDown = false;
    std::optional<MouseClickPattern> m_registeredPattern;
    bool m_justTriggered = false;
    bool m_setupAttempted = false;
    std::uint32_t m_lastTriggerTime = 0;
};

} // namespace quorbi::triggers
