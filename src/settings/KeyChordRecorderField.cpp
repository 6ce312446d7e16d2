/*
 * Records a keyboard shortcut into a text binding. A click on the label starts a recording, a
 * KeyboardRecordingHelper reports a chord or a cancel, and the field then stores the new text or
 * puts back the text saved at the start. updateAppearance() derives the widgets from the recording
 * flags, the helper and the binding, so it follows each change of state. A listener may delete the
 * field during a signal, so code that goes on after an emit checks a QPointer first.
 */
#include "settings/KeyChordRecorderField.h"

#include "base/Scheduler.h"
#include "components/Theme.h"
#include "settings/RecorderClearButton.h"
#include "settings/RecorderFieldLabel.h"
#include "triggers/KeyboardRecordingHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorbi {

namespace {

const QColor messageRed(255, 59, 48);
constexpr qreal captionPoints = 10;

} // namespace

KeyChordRecorderField::KeyChordRecorderField(TextBinding binding, base::Scheduler& scheduler, Behaviour behaviour,
                                             QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_scheduler(scheduler)
    , m_behaviour(std::move(behaviour))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(4));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::px(8));
    column->addLayout(row);

    m_label = new RecorderFieldLabel(this);
    row->addWidget(m_label);
    m_clearButton = new RecorderClearButton(QStringLiteral("Clear hotkey"), this);
    row->addWidget(m_clearButton);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setFont(Theme::font(this, captionPoints));
    QPalette messagePalette = m_messageLabel->palette();
    messagePalette.setColor(QPalette::WindowText, messageRed);
    m_messageLabel->setPalette(messagePalette);
    column->addWidget(m_messageLabel);

    // Focus given to the field lands on the label, whose focusLost signal then ends a recording.
    setFocusProxy(m_label);
    connect(m_label, &QAbstractButton::clicked, this, &KeyChordRecorderField::startRecording);
    connect(m_label, &RecorderFieldLabel::focusLost, this, [this] {
        // The first 0.1 s of a recording ignore focus changes.
        if (m_recording && !m_startingRecording)
            cancelRecording();
    });
    connect(m_clearButton, &QAbstractButton::clicked, this, &KeyChordRecorderField::clearHotkey);
    updateAppearance();
}

// Only stops the helper: it is a child of this field, so QObject deletes it afterwards.
KeyChordRecorderField::~KeyChordRecorderField()
{
    if (m_recordingHelper)
        m_recordingHelper->stopRecording();
}

// While recording, the chord detected so far wins over the prompt; otherwise the stored text is
// shown, or a hint when it is empty.
QString KeyChordRecorderField::labelText() const
{
    if (m_recording) {
        if (m_recordingHelper) {
            if (const auto detected = m_recordingHelper->detectedHotkey())
                return *detected;
        }
        return m_behaviour.prompt;
    }
    const QString text = hotkeyString();
    return text.isEmpty() ? QStringLiteral("Click to set") : text;
}

void KeyChordRecorderField::refresh()
{
    updateAppearance();
}

void KeyChordRecorderField::startRecording()
{
    // Saved before anything else because cancelRecording() writes it back to the binding.
    m_originalHotkeyString = hotkeyString();
    // Raised before setFocus() below, so focus moves caused by the start itself don't cancel the
    // recording.
    m_startingRecording = true;
    m_recording = true;
    if (m_behaviour.startHidesMessage)
        setValidationErrorShown(false);
    m_label->setFocus(Qt::OtherFocusReason);
    updateAppearance();
    QPointer<KeyChordRecorderField> self(this);
    emit recordingStarted();
    if (!self)
        return;

    // A click during a recording comes through here as well; the old helper is retired first so
    // that two never listen at once.
    releaseHelper();
    auto* helper = new triggers::KeyboardRecordingHelper(
        m_behaviour.allowBareKeys, m_scheduler,
        [self](const QString& text) {
            if (self)
                self->handleDetectedHotkey(text);
        },
        [self] {
            if (self)
                self->cancelRecording();
        },
        this);
    m_recordingHelper = helper;
    connect(helper, &triggers::KeyboardRecordingHelper::detectedHotkeyChanged, this,
            &KeyChordRecorderField::updateAppearance);
    helper->startRecording();
    m_scheduler.schedule(startingWindow, this, [this] { m_startingRecording = false; });
    updateAppearance();
}

// Also ends a refused chord. The signal comes last, when the field is idle again, so a listener
// may start a new recording or delete the field.
void KeyChordRecorderField::cancelRecording()
{
    m_binding.set(m_originalHotkeyString);
    m_startingRecording = false;
    m_recording = false;
    releaseHelper();
    updateAppearance();
    emit recordingEnded();
}

void KeyChordRecorderField::handleDetectedHotkey(const QString& text)
{
    // A conflicting chord never reaches the binding: the message appears, cancelRecording()
    // restores the old text, and hotkeyChanged isn't emitted.
    if (conflicts(text)) {
        m_validationErrorMessage = m_behaviour.conflictMessage;
        setValidationErrorShown(true);
        // Never cancelled: a second refusal within the 2.0 s loses its message with the first's.
        m_scheduler.schedule(messageDuration, this, [this] { setValidationErrorShown(false); });
        cancelRecording();
        return;
    }
    // Stored before the signal, so a listener that reads the binding finds the new text.
    m_binding.set(text);
    QPointer<KeyChordRecorderField> self(this);
    emit hotkeyChanged(text);
    if (!self)
        return;
    m_startingRecording = false;
    m_recording = false;
    releaseHelper();
    updateAppearance();
    emit recordingEnded();
}

// Clearing stores an empty string and reports it like any other change, but emits neither
// recording signal.
void KeyChordRecorderField::clearHotkey()
{
    m_binding.set(QString());
    QPointer<KeyChordRecorderField> self(this);
    emit hotkeyChanged(QString());
    if (self)
        updateAppearance();
}

void KeyChordRecorderField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateAppearance();
}

void KeyChordRecorderField::releaseHelper()
{
    if (!m_recordingHelper)
        return;
    triggers::KeyboardRecordingHelper* helper = m_recordingHelper;
    // Cleared before stopping, so a nested call made by stopRecording() finds no helper and
    // returns at once.
    m_recordingHelper = nullptr;
    helper->stopRecording();
    helper->disconnect(this);
    // This can run inside one of the helper's own callbacks, where deleting it directly would
    // destroy an object still executing; deleteLater() waits for the event loop.
    helper->deleteLater();
}

void KeyChordRecorderField::setValidationErrorShown(bool shown)
{
    m_showValidationError = shown;
    updateAppearance();
}

void KeyChordRecorderField::updateAppearance()
{
    const QString shown = labelText();
    m_label->setText(shown);
    m_label->setRecording(m_recording);
    // The row's label names the field; the shown chord is its description.
    m_label->setAccessibleName(accessibleName().isEmpty() ? shown : accessibleName());
    m_label->setAccessibleDescription(shown);
    // Offered only when there is a stored text to clear and no recording that would be disturbed.
    m_clearButton->setVisible(!m_recording && !hotkeyString().isEmpty());
    m_messageLabel->setText(m_validationErrorMessage);
    m_messageLabel->setVisible(m_showValidationError);
}

} // namespace quorbi
