/*
 * Detects two quick, clean taps of one registered modifier key. The key tap made by setupEventTap
 * feeds handleEvent, a small state machine that follows the modifier going down and up and
 * remembers when the last clean tap ended. A completed pair is announced by a signal on a later
 * event-loop turn. The tap stays in place when the registration changes, and without a registered
 * modifier its events are ignored.
 */
#include "triggers/ModifierDoubleTapManager.h"

#include "base/MonotonicClock.h"
#include "platform/x11/RawInputSource.h"
#include "shared/AppLogger.h"

namespace quorbi::triggers {

namespace {

// The limits go through the same conversion as the measured intervals, so both sides of the
// comparison are in the same unit.
const std::int64_t doubleTapMicros = *base::wholeMicroseconds(ModifierDoubleTapManager::doubleTapWindow);
const std::int64_t maxHoldMicros = *base::wholeMicroseconds(ModifierDoubleTapManager::maxTapHoldDuration);

// Both limits are inclusive; they are compared in whole microseconds so that an interval of
// exactly a limit passes wherever the clock stands.
bool lastsAtMost(double seconds, std::int64_t limitMicros)
{
    // An interval that cannot be converted counts as too long.
    const auto micros = base::wholeMicroseconds(seconds);
    return micros && *micros <= limitMicros;
}

} // namespace

// A null permission state is replaced by a default one, so setupEventTap can use it unchecked.
ModifierDoubleTapManager::ModifierDoubleTapManager(x11::RawInputSource& input, const base::MonotonicClock& clock,
                                                   std::shared_ptr<PermissionState> permissions, QObject* parent)
    : ModifierDoubleTapManaging(parent)
    , m_input(input)
    , m_clock(clock)
    , m_permissions(permissions ? std::move(permissions) : std::make_shared<PermissionState>())
{
}

ModifierDoubleTapManager::~ModifierDoubleTapManager() = default;

// Names are matched exactly, including case; "command" gives nothing.
std::optional<std::uint64_t> ModifierDoubleTapManager::modifierFlag(const QString& name)
{
    if (name == u"Command")
        return x11::InputEventFlags::command;
    if (name == u"Option")
        return x11::InputEventFlags::option;
    if (name == u"Control")
        return x11::InputEventFlags::control;
    if (name == u"Shift")
        return x11::InputEventFlags::shift;
    return std::nullopt;
}

void ModifierDoubleTapManager::resetDetector()
{
    m_modifierIsDown = false;
    m_comboDetected = false;
    m_pressStartTime.reset();
    m_lastCleanTapTime.reset();
}

// An unknown name changes nothing: the previous modifier stays registered and its detection goes
// on.
bool ModifierDoubleTapManager::registerModifier(const QString& name)
{
    const auto flag = modifierFlag(name);
    if (!flag) {
        AppLogger::hotkey().error("Failed to parse modifier double-tap key: %s", name);
        return false;
    }
    m_registeredFlag = flag;
    resetDetector();
    // Lets the next setupEventTap try again after a failed creation; an existing tap is kept and
    // follows the new modifier.
    m_setupAttempted = false;
    return true;
}

void ModifierDoubleTapManager::unregister()
{
    m_registeredFlag.reset();
    resetDetector();
}

void ModifierDoubleTapManager::setupEventTap()
{
    // Checked before the attempt is marked, so a call made without permission does not use it up.
    if (!m_permissions->checkAccessibilityPermission()) {
        AppLogger::hotkey().error(
            "ModifierDoubleTapManager: Cannot setup event tap - accessibility permissions not granted");
        return;
    }
    if (m_eventTap || m_setupAttempted)
        return;
    m_setupAttempted = true;
    m_eventTap = m_input.createKeyTap([this](const x11::InputEvent& event) {
        if (!handleEvent(event))
            return;
        // Copied out because the event is only a reference, while the queued call runs after this
        // callback has returned.
        const std::uint32_t time = event.time;
        QMetaObject::invokeMethod(
            this,
            [this, time] {
                m_lastTriggerTime = time;
                emit modifierDoubleTapDetected();
            },
            Qt::QueuedConnection);
    });
    if (!m_eventTap) {
        AppLogger::hotkey().error(
            "ModifierDoubleTapManager: Failed to create event tap. This may indicate a race condition with "
            "accessibility permissions. Event tap will not be available until app restart.");
    }
}

// Returns true only for the release that completes a double tap.
bool ModifierDoubleTapManager::handleEvent(const x11::InputEvent& event)
{
    if (!m_registeredFlag)
        return false;
    // Hold and gap are both measured on this clock at the time of handling, not from the event's
    // own time.
    const double now = m_clock.now();

    if (event.type == x11::InputEventType::flagsChanged) {
        const std::uint64_t registered = *m_registeredFlag;
        // With Option (0x80000) registered, flags of 0xA0000 leave 0x20000: Shift is held too, and
        // the tap is not clean.
        const std::uint64_t others = (event.flags & ~registered) & allModifierFlags;
        if ((event.flags & registered) == registered) {
            if (!m_modifierIsDown) {
                m_modifierIsDown = true;
                m_pressStartTime = now;
                m_comboDetected = others != 0;
            } else if (others != 0) {
                // Stays set until the release, even if the other modifier is let go first.
                m_comboDetected = true;
            }
            return false;
        }
        // The change belongs to another modifier, or the press came before the detector was reset.
        if (!m_modifierIsDown)
            return false;
        m_modifierIsDown = false;
        const double hold = now - m_pressStartTime.value_or(now);
        const bool clean = !m_comboDetected && lastsAtMost(hold, maxHoldMicros);
        // The gap runs from release to release, so it includes the hold of the second tap.
        if (clean && m_lastCleanTapTime && lastsAtMost(now - *m_lastCleanTapTime, doubleTapMicros)) {
            // Forgotten so that a third tap starts a new pair: three quick taps trigger once, four
            // trigger twice.
            m_lastCleanTapTime.reset();
            return true;
        }
        if (clean) {
            m_lastCleanTapTime = now;
            m_comboDetected = false;
            return false;
        }
        // A long or combined press also discards the clean tap before it, so the next clean tap
        // counts as a first one.
        m_lastCleanTapTime.reset();
        m_comboDetected = false;
        return false;
    }

    if (event.type == x11::InputEventType::keyDown) {
        // A key pressed while the modifier is held makes it a shortcut, not a tap.
        if (m_modifierIsDown)
            m_comboDetected = true;
        return false;
    }
    return false;
}

} // namespace quorbi::triggers
