/*
 * Turns raw button events from a tap into one queued trigger per completed chord. setupEventTap()
 * creates the tap, and its callback passes each event to handleEvent(), which keeps the
 * held-button flags and answers true for the completing press. The callback then queues the time
 * stamp and the signal. registerPattern() and setupEventTap() can come in either order, because
 * the pattern is read afresh at each event.
 */
#include "triggers/MouseClickManager.h"

#include "platform/x11/RawInputSource.h"
#include "shared/AppLogger.h"

namespace quorbi::triggers {

// A null `permissions` is replaced by a fresh state, so setupEventTap() can use the pointer
// unchecked.
MouseClickManager::MouseClickManager(x11::RawInputSource& input, std::shared_ptr<PermissionState> permissions,
                                     QObject* parent)
    : MouseShortcutManaging(parent)
    , m_input(input)
    , m_permissions(permissions ? std::move(permissions) : std::make_shared<PermissionState>())
{
}

// Defined here because the header only forward-declares InputTap, and the unique_ptr needs the
// full type to delete it.
MouseClickManager::~MouseClickManager() = default;

bool MouseClickManager::registerPattern(const QString& text)
{
    const auto pattern = mouseClickPatternFromRawValue(text);
    if (!pattern) {
        AppLogger::mouse().error("Failed to parse mouse pattern: %s", text);
        return false;
    }
    // The button flags are kept, so a button already held counts towards the new chord.
    m_registeredPattern = pattern;
    return true;
}

void MouseClickManager::setupEventTap()
{
    if (!m_permissions->checkAccessibilityPermission()) {
        AppLogger::mouse().error("MouseClickManager: Cannot setup event tap - accessibility permissions not granted");
        return;
    }
    if (m_eventTap || m_setupAttempted)
        return;
    m_eventTap = m_input.createButtonTap([this](const x11::InputEvent& event) {
        if (!handleEvent(event))
            return false;
        const std::uint32_t time = event.time;
        // Queued so that the tap callback returns before any slot runs. With `this` as context,
        // the call is dropped if the manager is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, time] {
                // Set before the signal, so that a slot reading lastTriggerTime() gets this
                // trigger's time.
                m_lastTriggerTime = time;
                emit mouseShortcutTriggered();
            },
            Qt::QueuedConnection);
        return true;
    });
    if (!m_eventTap) {
        AppLogger::mouse().error("MouseClickManager: Failed to create event tap. This may indicate a race condition "
                                 "with accessibility permissions. Event tap will not be available until app restart.");
        return;
    }
    m_setupAttempted = true;
}

bool MouseClickManager::handleEvent(const x11::InputEvent& event)
{
    const bool middleButton = event.buttonNumber == 2;
    switch (event.type) {
    case x11::InputEventType::leftMouseDown:
        m_leftMouseIsDown = true;
        break;
    case x11::InputEventType::leftMouseUp:
        m_leftMouseIsDown = false;
        m_justTriggered = false;
        break;
    case x11::InputEventType::rightMouseDown:
        m_rightMouseIsDown = true;
        break;
    case x11::InputEventType::rightMouseUp:
        m_rightMouseIsDown = false;
        m_justTriggered = false;
        break;
    case x11::InputEventType::otherMouseDown:
        if (middleButton)
            m_middleMouseIsDown = true;
        break;
    case x11::InputEventType::otherMouseUp:
        if (middleButton) {
            m_middleMouseIsDown = false;
            m_justTriggered = false;
        }
        break;
    default:
        return false;
    }

    // Tested only after the flags are updated, so they stay right while no chord is set or one has
    // just fired.
    if (!m_registeredPattern || m_justTriggered)
        return false;

    const x11::InputEventType type = event.type;
    bool complete = false;
    // The event type fixes the order: for rightHoldLeft, right then left completes the chord, but
    // left then right does not.
    switch (*m_registeredPattern) {
    case MouseClickPattern::rightHoldLeft:
        complete = m_rightMouseIsDown && type == x11::InputEventType::leftMouseDown;
        break;
    case MouseClickPattern::leftHoldRight:
        complete = m_leftMouseIsDown && type == x11::InputEventType::rightMouseDown;
        break;
    case MouseClickPattern::rightHoldMiddle:
        complete = m_rightMouseIsDown && type == x11::InputEventType::otherMouseDown && m_middleMouseIsDown;
        break;
    case MouseClickPattern::leftHoldMiddle:
        complete = m_leftMouseIsDown && type == x11::InputEventType::otherMouseDown && m_middleMouseIsDown;
        break;
    case MouseClickPattern::middleHoldLeft:
        complete = m_middleMouseIsDown && type == x11::InputEventType::leftMouseDown;
        break;
    case MouseClickPattern::middleHoldRight:
        complete = m_middleMouseIsDown && type == x11::InputEventType::rightMouseDown;
        break;
    }
    if (!complete)
        return false;
    // Blocks further triggers until a left, right or middle release. With rightHoldLeft and right
    // kept down, left down fires, left up rearms, and the next left down fires again.
    m_justTriggered = true;
    return true;
}

} // namespace quorbi::triggers
