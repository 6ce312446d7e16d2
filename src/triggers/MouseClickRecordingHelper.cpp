/*
 * Detects a chord from tap events and reports it in two deferred steps. handleMouseEvent() tracks
 * the buttons and queues chordPerformed(), which publishes the chord and schedules its
 * confirmation; the callback runs only if that chord is still the current one. A separate
 * application event filter handles Escape and presses in the program's own windows.
 * stopRecording() clears the state both paths share, so steps still pending find nothing to do.
 */
#include "triggers/MouseClickRecordingHelper.h"

#include "base/Scheduler.h"
#include "platform/x11/RawInputSource.h"
#include "shared/AppLogger.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quorbi::triggers {

using x11::InputEventType;

MouseClickRecordingHelper::MouseClickRecordingHelper(x11::RawInputSource* input, base::Scheduler& scheduler,
                                                     std::function<void(MouseClickPattern)> onPatternDetected,
                                                     std::function<void()> onCancelled, QObject* parent)
    : QObject(parent)
    , m_input(input)
    , m_scheduler(scheduler)
    , m_onPatternDetected(std::move(onPatternDetected))
    , m_onCancelled(std::move(onCancelled))
{
}

MouseClickRecordingHelper::~MouseClickRecordingHelper()
{
    // Drops the tap, whose callback holds `this`, before the members go away.
    stopRecording();
}

void MouseClickRecordingHelper::startRecording()
{
    if (!m_recording) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
        m_recording = true;
    }
    // Outside the check above, so calling startRecording() again during a recording retries a tap
    // that could not be made.
    installEventTap();
}

void MouseClickRecordingHelper::stopRecording()
{
    // The tap goes first, so that no event sets the flags again once they are cleared.
    m_eventTap.reset();
    if (m_recording) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
        m_recording = false;
    }
    m_rightMouseIsDown = false;
    m_leftMouseIsDown = false;
    m_middleMouseIsDown = false;
    m_patternDetected = false;
    // Also voids a pending confirmation, which compares its own chord with this one.
    m_detectedPattern.reset();
}

bool MouseClickRecordingHelper::installEventTap()
{
    if (m_eventTap)
        return true;
    if (m_input)
        m_eventTap = m_input->createButtonTap([this](const x11::InputEvent& event) { return handleMouseEvent(event); });
    if (!m_eventTap) {
        // Without it the recording cannot complete; it still ends by Escape or by the field
        // losing the focus.
        AppLogger::mouse().error(
            "MouseClickRecordingHelper: Failed to create event tap, mouse clicks cannot be recorded");
        return false;
    }
    m_eventTap->setEnabled(true);
    return true;
}

bool MouseClickRecordingHelper::handleMouseEvent(const x11::InputEvent& event)
{
    const bool middleButton = event.buttonNumber == 2;
    switch (event.type) {
    case InputEventType::leftMouseDown:
        m_leftMouseIsDown = true;
        break;
    case InputEventType::leftMouseUp:
        m_leftMouseIsDown = false;
        m_patternDetected = false;
        break;
    case InputEventType::rightMouseDown:
        m_rightMouseIsDown = true;
        break;
    case InputEventType::rightMouseUp:
        m_rightMouseIsDown = false;
        m_patternDetected = false;
        break;
    case InputEventType::otherMouseDown:
        if (middleButton)
            m_middleMouseIsDown = true;
        break;
    case InputEventType::otherMouseUp:
        if (middleButton) {
            m_middleMouseIsDown = false;
            m_patternDetected = false;
        }
        break;
    default:
        return false;
    }

    // A chord needs left or right down, since none consists of middle alone. Middle then left
    // passes, because the switch above has already set the left flag for this press.
    if (m_patternDetected || (!m_rightMouseIsDown && !m_leftMouseIsDown))
        return false;

    const InputEventType type = event.type;
    const bool leftDown = type == InputEventType::leftMouseDown;
    const bool rightDown = type == InputEventType::rightMouseDown;
    const bool middleDown = type == InputEventType::otherMouseDown && m_middleMouseIsDown;
    std::optional<MouseClickPattern> pattern;
    // The order decides when three buttons are down: with right and middle held, a left press
    // gives rightHoldLeft, not middleHoldLeft.
    if (m_rightMouseIsDown && leftDown)
        pattern = MouseClickPattern::rightHoldLeft;
    else if (m_rightMouseIsDown && rightDown && m_leftMouseIsDown)
        pattern = MouseClickPattern::leftHoldRight;
    else if (m_rightMouseIsDown && middleDown)
        pattern = MouseClickPattern::rightHoldMiddle;
    else if (m_leftMouseIsDown && middleDown)
        pattern = MouseClickPattern::leftHoldMiddle;
    else if (m_middleMouseIsDown && leftDown)
        pattern = MouseClickPattern::middleHoldLeft;
    else if (m_middleMouseIsDown && rightDown)
        pattern = MouseClickPattern::middleHoldRight;
    if (!pattern)
        return false;

    // One chord per hold: further presses are ignored until a left, right or middle release clears
    // this.
    m_patternDetected = true;
    const MouseClickPattern detected = *pattern;
    QMetaObject::invokeMethod(
        this, [this, detected] { chordPerformed(detected); }, Qt::QueuedConnection);
    return true;
}

void MouseClickRecordingHelper::chordPerformed(MouseClickPattern pattern)
{
    // The recording may have been stopped between the queued call and now.
    if (!m_recording)
        return;
    m_detectedPattern = pattern;
    emit detectedPatternChanged();
    // Only the helper that saw the chord, while it lives, and only if no later chord replaced it.
    m_scheduler.schedule(confirmationDelay, this, [this, pattern] {
        // If rightHoldLeft comes at 0 ms and middleHoldLeft at 300 ms, the check at 500 ms finds a
        // different chord and returns; the one at 800 ms reports middleHoldLeft.
        if (m_detectedPattern != pattern || !m_onPatternDetected)
            return;
        // This leaves the recording running; stopRecording() ends it.
        m_onPatternDetected(pattern);
    });
}

// Installed on the application, so it sees events for every object in the GUI thread; returning
// true keeps an event from its receiver.
bool MouseClickRecordingHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_recording)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        // Queued because stopping removes this filter and the callback is the owner's code;
        // neither should run while the key event is still being delivered.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A repeated Escape can queue this twice; the second call ends here, so the
                // cancellation is reported once.
                if (!m_recording)
                    return;
                stopRecording();
                if (m_onCancelled)
                    m_onCancelled();
            },
            Qt::QueuedConnection);
        return true;
    }
    case QEvent::MouseButtonPress:
    // Qt sends the second of two quick presses as a double click, so it needs the same treatment.
    case QEvent::MouseButtonDblClick: {
        // The press that completes a chord, made while another button is held.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // buttons() includes the button just pressed, so it is masked out. Left pressed with right
        // held leaves right and is swallowed; a lone left press leaves nothing and passes.
        if ((mouse->buttons() & ~mouse->button()) == Qt::NoButton)
            return false;
        emit chordPressSwallowed();
        return true;
    }
    default:
        return false;
    }
}

} // namespace quorbi::triggers
