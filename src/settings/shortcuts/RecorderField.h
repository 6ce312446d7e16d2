#pragma once

#include "settings/shortcuts/TextBinding.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

namespace quorbi::base {
class Scheduler;
}

namespace quorbi {

class RecorderClearButton;
class RecorderFieldLabel;

// What every recorder field shares: the clickable label and the trash button in a row, a click
// (or Space or Return on the focused label) starting a recording, Escape and focus moving to
// another widget after the first 0.1 s cancelling it and restoring the bound text, a committed
// text written to the binding, and the trash button (present only while idle with a text)
// clearing it. What is recorded, and how it is shown, is the subclass's. A host that removes a
// field while it records calls `cancelRecording` first, so the bound text is restored; a field
// deleted while it records still reports the end of the recording, and nothing more. GUI thread.
class RecorderField : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds startingWindow{100};

    ~RecorderField() override;

    bool isRecording() const { return m_recording; }
    bool isStartingRecording() const { return m_startingRecording; }

    RecorderFieldLabel* fieldLabel() const { return m_label; }
    RecorderClearButton* clearButton() const { return m_clearButton; }

    // Shows the bound text again; the host calls it when the bound value changed.
    void refresh();

    void startRecording();
    void cancelRecording();

signals:
    void recordingStarted();
    void recordingEnded();

protected:
    // `scheduler` must outlive the field. The subclass calls `refresh` once it is built.
    RecorderField(TextBinding binding, base::Scheduler& scheduler, const QString& clearButtonName, QWidget* parent);

    QString boundText() const { return m_binding.value(); }
    QString originalText() const { return m_originalText; }
    base::Scheduler& scheduler() const { return m_scheduler; }

    // Puts `widget` under the label's row.
    void addBelowRow(QWidget* widget);

    // Writes `text`, reports it and ends the recording.
    void commitRecording(const QString& text);
    // Writes and reports an empty text.
    void clearText();
    void updateAppearance();

    // Stops the recording helper at once and deletes it later, since it may be the caller.
    template <typename Helper> void discardHelper(QPointer<Helper>& helper)
    {
        if (!helper)
            return;
        Helper* released = helper;
        helper = nullptr;
        released->stopRecording();
        detachHelper(released);
    }

    // Called as a recording starts, before the label takes the focus.
    virtual void prepareRecording() { }
    // Replaces any recording helper by a new one and starts it.
    virtual void startHelper() = 0;
    // Discards the recording helper, if any.
    virtual void releaseHelper() = 0;
    // What the label shows.
    virtual QString shownText() const = 0;
    // Emits the subclass's change signal for a written text.
    virtual void reportChange(const QString& text) = 0;
    // Shows whatever the subclass adds beside the label and the trash button.
    virtual void updateExtraAppearance() { }

    void showEvent(QShowEvent* event) override;

private:
    // Cuts a stopped helper's connections to the field and deletes it later.
    void detachHelper(QObject* helper);

    TextBinding m_binding;
    base::Scheduler& m_scheduler;

    bool m_recording = false;
    bool m_startingRecording = false;
    QString m_originalText;

    RecorderFieldLabel* m_label = nullptr;
    RecorderClearButton* m_clearButton = nullptr;
};

} // namespace quorbi
