#pragma once

#include "platform/x11/InputEvent.h"
#include "triggers/ModifierDoubleTapManaging.h"
#include "triggers/PermissionState.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi::x11 {
class InputTap;
}
namespace quorbi::base {
class MonotonicClock;
}
namespace quorbi::x11 {
class RawInputSource;
}

namespace quorbi::triggers {

// Recognises a clean double tap of one modifier key, anywhere on the desktop: two presses of
// that modifier alone, each held at most 0.3 s, the second released at most 0.35 s after the
// first. Another modifier or a key typed during a press spoils it.
class ModifierDoubleTapManager : public ModifierDoubleTapManaging {
    Q_OBJECT
public:
    static constexpr double doubleTapWindow = 0.35;
    static constexpr double maxTapHoldDuration = 0.3;
    static constexpr std::uint64_t allModifierFlags = x11::InputEventFlags::shift | x11::InputEventFlags::control
        | x11::InputEventFlags::option | x11::InputEventFlags::command;

    // `input` and `clock` must outlive the manager; `permissions` is the program's one
    // permission state.
    ModifierDoubleTapManager(x11::RawInputSource& input, const base::MonotonicClock& clock,
                             std::shared_ptr<PermissionState> permissions = std::make_shared<PermissionState>(),
                             QObject* parent = nullptr);
    ~ModifierDoubleTapManager() override;

    std::uint32_t lastTriggerTime() const override { return m_lastTriggerTime; }

    bool registerModifier(const QString& name) override;
    void unregister() override;
    void setupEventTap() override;
    // One step of the detector; true when this event completes a double tap.
    bool handleEvent(const x11::InputEvent& event);

    static std::optional<std::uint64_t> modifierFlag(const QString& name);

    std::optional<std::uint64_t> registeredFlag() const { return m_registeredFlag; }
    bool hasEventTap() const { return m_eventTap != nullptr; }

private:
    void resetDetector();

    x11::RawInputSource& m_input;
    const base::MonotonicClock& m_clock;
    std::shared_ptr<PermissionState> m_permissions;
    std::unique_ptr<x11::InputTap> m_eventTap;
    std::optional<std::uint64_t> m_registeredFlag;
    bool m_modifierIsDown = false;
    bool m_comboDetected = false;
    std::optional<double> m_pressStartTime;
    std::optional<double> m_lastCleanTapTime;
    bool m_setupAttempted = false;
    std::uint32_t m_lastTriggerTime = 0;
};

} // namespace quorbi::triggers
