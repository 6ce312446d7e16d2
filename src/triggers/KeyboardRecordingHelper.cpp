/*
 * Turns key presses seen by an application-wide event filter into one committed chord. The filter
 * answers a press at once, while a copy of it goes to processKeyEvent on a later event-loop turn,
 * which publishes the chord and schedules commit. Starting, stopping and accepting a chord all
 * raise one generation counter, so a commit scheduled before any of them does nothing. Recording
 * is stopped before either callback runs.
 */
#include "triggers/KeyboardRecordingHelper.h"

#include "base/Scheduler.h"
#include "platform/x11/InputEvent.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace quorbi::triggers {

namespace {

// Flag bits outside these four are dropped, so a press carrying only such bits still counts as a
// bare key.
constexpr std::uint64_t modifierMask = x11::InputEventFlags::shift | x11::InputEventFlags::control
    | x11::InputEventFlags::option | x11::InputEventFlags::command;
constexpr std::uint16_t escapeKeyCode = 53;
constexpr std::uint16_t returnKeyCode = 36;

// Either sign is enough, and modifiers are not looked at: Shift-Escape cancels too.
bool isEscape(const RecordedKeyPress& press)
{
    return press.event.keyCode == escapeKeyCode || press.qtKey == Qt::Key_Escape;
}

} // namespace

KeyboardRecordingHelper::KeyboardRecordingHelper(bool allowBareKeys, base::Scheduler& scheduler,
                                                 std::function<void(const QString&)> onHotkeyDetected,
                                                 std::function<void()> onCancelled, QObject* parent)
    : QObject(parent)
    , m_allowBareKeys(allowBareKeys)
    , m_scheduler(scheduler)
    , m_onHotkeyDetected(std::move(onHotkeyDetected))
    , m_onCancelled(std::move(onCancelled))
{
}

// Neither callback runs on destruction; a chord still waiting for its delay is dropped.
KeyboardRecordingHelper::~KeyboardRecordingHelper()
{
    stopRecording();
}

void KeyboardRecordingHelper::startRecording()
{
    m_currentModifiers = 0;
    m_currentKey.clear();
    m_detectedHotkey.reset();
    // Outdates a commit left over from an earlier recording, which must not end this one.
    ++m_commitGeneration;
    m_commitPending = false;
    if (!m_monitoring) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->installEventFilter(this);
            m_monitoring = true;
        }
    }
}

// m_detectedHotkey is kept, so the last chord stays readable until the next start.
void KeyboardRecordingHelper::stopRecording()
{
    if (m_monitoring) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
        m_monitoring = false;
    }
    ++m_commitGeneration;
    m_commitPending = false;
    m_lastEvent = nullptr;
    m_lastPress.reset();
}

bool KeyboardRecordingHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_monitoring)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // A chord the recording swallows must reach it as a key press rather than fire an
        // application shortcut (Ctrl+, for instance): claim it.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only the answer is needed here; the chord is queued for processing when its KeyPress
        // arrives.
        if (!swallows(recordedKeyPress(*key)))
            return false;
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const RecordedKeyPress press = recordedKeyPress(*key);
    // The stored pointer is only compared, never dereferenced. The press is compared as well,
    // because a different event can occupy the same address.
    if (event == m_lastEvent && m_lastPress == press)
        return swallows(press);
    return handleMonitoredEvent(*key);
}

bool KeyboardRecordingHelper::swallows(const RecordedKeyPress& press) const
{
    // Comes first so that a bare Escape is swallowed even when bare keys are not allowed.
    if (isEscape(press))
        return true;
    const std::uint64_t modifiers = press.event.modifierFlags & modifierMask;
    if (modifiers == 0 && !m_allowBareKeys)
        return false;
    // Further modifiers make no difference: Shift with Super-Q passes as well.
    if ((modifiers & x11::InputEventFlags::command)
        && (press.qtKey == Qt::Key_Q || press.qtKey == Qt::Key_W || press.qtKey == Qt::Key_H
            || press.qtKey == Qt::Key_M))
        return false;
    if (press.event.keyCode == returnKeyCode)
        return false;
    return true;
}

bool KeyboardRecordingHelper::handleMonitoredEvent(const QKeyEvent& event)
{
    const RecordedKeyPress press = recordedKeyPress(event);
    m_lastEvent = &event;
    m_lastPress = press;
    // After the filter has answered, whether the key was passed on or not.
    QMetaObject::invokeMethod(
        this,
        [this, press] {
            m_lastEvent = nullptr;
            m_lastPress.reset();
            // A recording that ended meanwhile (Escape, a commit) takes no more keys.
            if (m_monitoring)
                processKeyEvent(press);
        },
        Qt::QueuedConnection);
    return swallows(press);
}

void KeyboardRecordingHelper::processKeyEvent(const RecordedKeyPress& press)
{
    if (isEscape(press)) {
        // Stopped before the callback, so that a recording started inside it is not undone and the
        // helper is not touched afterwards.
        stopRecording();
        if (m_onCancelled)
            m_onCancelled();
        return;
    }
    // Updated even when the press gives no chord; such a press leaves an earlier chord and its
    // running delay alone.
    m_currentModifiers = press.event.modifierFlags & modifierMask;
    m_currentKey = recordedKeyName(press);
    const auto text = recordedHotkeyText(press, m_allowBareKeys);
    if (!text)
        return;
    m_detectedHotkey = *text;
    emit detectedHotkeyChanged();

    // Chords accepted at 0 and 200 ms as generations 2 and 3 give one commit: the call due at 300
    // ms finds 2 against 3 and returns, the one due at 500 ms commits the second chord.
    const std::uint64_t generation = ++m_commitGeneration;
    m_commitPending = true;
    m_scheduler.schedule(commitDelay, this, [this, generation] { commit(generation); });
}

void KeyboardRecordingHelper::commit(std::uint64_t generation)
{
    if (generation != m_commitGeneration || !m_detectedHotkey)
        return;
    // A local copy, so the text outlives a helper destroyed by the callback.
    const QString text = *m_detectedHotkey;
    stopRecording();
    // Last: the callback may end the recording for good and release this helper.
    if (m_onHotkeyDetected)
        m_onHotkeyDetected(text);
}

} // namespace quorbi::triggers
