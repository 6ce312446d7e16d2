#pragma once

#include "settings/TextBinding.h"
#include "triggers/MouseClickPattern.h"
#include "triggers/MouseClickRecordingHelper.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

namespace quorbi::base {
class Scheduler;
}
namespace quorbi::x11 {
class RawInputSource;
}

namespace quorbi {

class RecorderClearButton;
class RecorderFieldLabel;

// The recorder field for the mouse chord: a click (or Space or Return on the focused field)
// starts a recording, the chord performed is written into the bound text as its stored form
// ("RightHold+Left") once confirmed; Escape, and focus moving to another widget after the first
// 0.1 s, cancel and restore the text. Shows "Perform clicks..." or the chord's label while
// recording, "Not set", the chord's label or the unparsed text otherwise. The trash button
// ("Clear mouse shortcut"), present only while idle with a text, clears it. GUI thread.
class MouseClickRecorderView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds startingWindow{100};

    // `input` may be null (no global input). `input` and `scheduler` must outlive the field.
    MouseClickRecorderView(TextBinding binding, x11::RawInputSource* input, base::Scheduler& scheduler,
                           QWidget* parent = nullptr);
    ~MouseClickRecorderView() override;

    // "Right + Left", ...
    static QString label(triggers::MouseClickPattern pattern);

    QString mouseShortcut() const { return m_binding.value(); }
    QString displayText() const;
    bool isRecording() const { return m_recording; }
    bool isStartingRecording() const { return m_startingRecording; }
    QString originalMouseShortcut() const { return m_originalMouseShortcut; }
    triggers::MouseClickRecordingHelper* recordingManager() const { return m_recordingManager.data(); }

    RecorderFieldLabel* fieldLabel() const { return m_label; }
    RecorderClearButton* clearButton() const { return m_clearButton; }

    // Shows the bound text again; the host calls it when the bound value changed.
    void refresh();

    void startRecording();
    void completeRecording(triggers::MouseClickPattern pattern);
    void cancelRecording();
    void clearMouseShortcut();

signals:
    void mouseShortcutChanged(const QString& text);
    void recordingStarted();
    void recordingEnded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void releaseHelper();
    void updateAppearance();

    TextBinding m_binding;
    x11::RawInputSource* m_input;
    base::Scheduler& m_scheduler;

    bool m_recording = false;
    bool m_startingRecording = false;
    QString m_originalMouseShortcut;
    // A child of the field; a replaced or finished one is stopped at once and deleted later.
    QPointer<triggers::MouseClickRecordingHelper> m_recordingManager;

    RecorderFieldLabel* m_label = nullptr;
    RecorderClearButton* m_clearButton = nullptr;
};

} // namespace quorbi
