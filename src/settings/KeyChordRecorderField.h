#pragma once

#include "settings/TextBinding.h"
#include "triggers/KeyboardRecordingHelper.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

class QLabel;

namespace quorbi::base {
class Scheduler;
}

namespace quorbi {

class RecorderClearButton;
class RecorderFieldLabel;

// A field that records a key chord into a bound hot-key text: a click (or Space or Return on
// the focused field) starts a recording; the chord pressed is written back when the recording
// commits it; Escape, and focus moving to another widget after the first 0.1 s, cancel and
// restore the text. A chord the field rejects shows the field's message for 2.0 s (its timer is
// never cancelled) and cancels. The trash button, present only while idle with a text, clears
// it. Results reach the host through the binding and the three signals. The two kinds of field
// differ only in what `Behaviour` and `conflicts` say. GUI thread.
class KeyChordRecorderField : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds startingWindow{100};
    static constexpr std::chrono::milliseconds messageDuration{2000};

    ~KeyChordRecorderField() override;

    // The bound text.
    QString hotkeyString() const { return m_binding.value(); }
    // What the field shows: the chord pressed so far or the prompt while recording; the text,
    // or "Click to set" when it is empty, otherwise.
    QString labelText() const;
    bool isRecording() const { return m_recording; }
    bool isStartingRecording() const { return m_startingRecording; }
    bool showsValidationError() const { return m_showValidationError; }
    QString validationErrorMessage() const { return m_validationErrorMessage; }
    QString originalHotkeyString() const { return m_originalHotkeyString; }
    triggers::KeyboardRecordingHelper* recordingHelper() const { return m_recordingHelper.data(); }

    RecorderFieldLabel* label() const { return m_label; }
    RecorderClearButton* clearButton() const { return m_clearButton; }
    QLabel* messageLabel() const { return m_messageLabel; }

    // Shows the bound text again; the host calls it when the bound value changed.
    void refresh();

    void startRecording();
    void cancelRecording();
    void handleDetectedHotkey(const QString& text);
    void clearHotkey();

signals:
    // The recording wrote a new text, or the trash button cleared it.
    void hotkeyChanged(const QString& text);
    void recordingStarted();
    void recordingEnded();

protected:
    struct Behaviour {
        QString prompt;
        bool allowBareKeys = false;
        QString conflictMessage;
        // Whether starting a recording hides a message still shown.
        bool startHidesMessage = false;
    };

    // `scheduler` must outlive the field.
    KeyChordRecorderField(TextBinding binding, base::Scheduler& scheduler, Behaviour behaviour, QWidget* parent);

    // Whether a committed text is refused.
    virtual bool conflicts(const QString& text) const = 0;

    void showEvent(QShowEvent* event) override;

private:
    void releaseHelper();
    void setValidationErrorShown(bool shown);
    void updateAppearance();

    TextBinding m_binding;
    base::Scheduler& m_scheduler;
    Behaviour m_behaviour;

    bool m_recording = false;
    bool m_startingRecording = false;
    bool m_showValidationError = false;
    QString m_validationErrorMessage;
    QString m_originalHotkeyString;
    // A child of the field; a replaced or finished one is stopped at once and deleted later,
    // since it may be the caller.
    QPointer<triggers::KeyboardRecordingHelper> m_recordingHelper;

    RecorderFieldLabel* m_label = nullptr;
    RecorderClearButton* m_clearButton = nullptr;
    QLabel* m_messageLabel = nullptr;
};

} // namespace quorbi
