#pragma once

#include "platform/x11/InputEvent.h"
#include "triggers/MouseClickPattern.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorbi::base {
class Scheduler;
}
namespace quorbi::x11 {
class InputTap;
class RawInputSource;
} // namespace quorbi::x11

namespace quorbi::triggers {

// Records one mouse-button chord (one button held, another pressed) for the settings window.
// The buttons come from a button tap of the raw input source, anywhere on the screen; a chord is
// confirmed 0.5 s after it was performed, and one performed in the meantime (after a release)
// replaces it. While recording, application event filters swallow Escape (which cancels) and
// every mouse press inside the program's windows made while another button is already held:
// the press that completes a chord would otherwise reach the field under the pointer. Releases
// pass. Its detection is its own: unlike the trigger's detector it takes whichever chord is
// performed, not a registered one. GUI thread.
class MouseClickRecordingHelper : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds confirmationDelay{500};

    // `input` may be null (no global input): then no chord can be recorded and the recording
    // ends by Escape or by the field. `input` and `scheduler` must outlive the helper.
    MouseClickRecordingHelper(x11::RawInputSource* input, base::Scheduler& scheduler,
                              std::function<void(MouseClickPattern)> onPatternDetected,
                              std::function<void()> onCancelled = {}, QObject* parent = nullptr);
    ~MouseClickRecordingHelper() override;

    // Installs the key and mouse filters, then the button tap.
    void startRecording();
    // Removes the tap and the filters and forgets the buttons and the chord.
    void stopRecording();
    // The button tap; false (logged once under "mouse") when the source cannot make one.
    bool installEventTap();
    // One step of the detector; true when this press completed a chord.
    bool handleMouseEvent(const x11::InputEvent& event);

    std::optional<MouseClickPattern> detectedPattern() const { return m_detectedPattern; }
    bool hasEventTap() const { return m_eventTap != nullptr; }
    bool isRecording() const { return m_recording; }
    bool leftMouseIsDown() const { return m_leftMouseIsDown; }
    bool rightMouseIsDown() const { return m_rightMouseIsDown; }
    bool middleMouseIsDown() const { return m_middleMouseIsDown; }
    bool patternDetected() const { return m_patternDetected; }

signals:
    // The shown chord changed (a chord was performed and waits for its confirmation).
    void detectedPatternChanged();
    // A press inside the program's windows was swallowed as the completing press of a chord.
    // The widget that took the held button's press must not count its release as a click.
    void chordPressSwallowed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chordPerformed(MouseClickPattern pattern);

    x11::RawInputSource* m_input;
    base::Scheduler& m_scheduler;
    std::function<void(MouseClickPattern)> m_onPatternDetected;
    std::function<void()> m_onCancelled;

    std::optional<MouseClickPattern> m_detectedPattern;
    std::unique_ptr<x11::InputTap> m_eventTap;
    bool m_recording = false;
    bool m_rightMouseIsDown = false;
    bool m_leftMouseIsDown = false;
    bool m_middleMouseIsDown = false;
    bool m_patternDetected = false;
};

} // namespace quorbi::triggers
