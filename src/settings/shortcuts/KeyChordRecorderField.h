#pragma once

#include "settings/shortcuts/RecorderField.h"
#include "triggers/KeyboardRecordingHelper.h"

#include <QPointer>

#include <chrono>

class QLabel;

namespace quorbi {

// A field that records a key chord into a bound hot-key text: the chord pressed is written back
// when the recording commits it. A chord the field rejects shows the field's message for 2.0 s
// (its timer is never cancelled) and cancels. Results reach the host through the binding and the
// signals. The two kinds of field differ only in what `Behaviour` and `conflicts` say.
class KeyChordRecorderField : public RecorderField {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds messageDuration{2000};

    ~KeyChordRecorderField() override;

    // The bound text.
    QString hotkeyString() const { return boundText(); }
    // What the field shows: the chord pressed so far or the prompt while recording; the text,
    // or "Click to set" when it is empty, otherwise.
    QString labelText() const;
    bool showsValidationError() const { return m_showValidationError; }
    QString validationErrorMessage() const { return m_validationErrorMessage; }
    QString originalHotkeyString() const { return originalText(); }
    triggers::KeyboardRecordingHelper* recordingHelper() const { return m_recordingHelper.data(); }

    RecorderFieldLabel* label() const { return fieldLabel(); }
    QLabel* messageLabel() const { return m_messageLabel; }

    void handleDetectedHotkey(const QString& text);
    void clearHotkey() { clearText(); }

signals:
    // The recording wrote a new text, or the trash button cleared it.
    void hotkeyChanged(const QString& text);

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

    void prepareRecording() override;
    void startHelper() override;
    void releaseHelper() override;
    QString shownText() const override { return labelText(); }
    void reportChange(const QString& text) override { emit hotkeyChanged(text); }
    void updateExtraAppearance() override;

private:
    void setValidationErrorShown(bool shown);

    Behaviour m_behaviour;

    bool m_showValidationError = false;
    QString m_validationErrorMessage;
    // A child of the field; a replaced or finished one is stopped at once and deleted later,
    // since it may be the caller.
    QPointer<triggers::KeyboardRecordingHelper> m_recordingHelper;

    QLabel* m_messageLabel = nullptr;
};

} // namespace quorbi
