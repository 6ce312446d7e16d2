/*
 * Turns what the recording helper reports into a stored text: startHelper wires a fresh helper to
 * handleDetectedHotkey, which asks conflicts and then either commits the text or shows the message
 * and cancels. Both ways end in the base, which lets go of the helper through releaseHelper. The
 * message has its own text and shown flag, drawn by updateExtraAppearance at each redraw, so it
 * outlasts the recording that raised it.
 */
#include "settings/shortcuts/KeyChordRecorderField.h"

#include "base/Scheduler.h"
#include "components/Theme.h"
#include "triggers/KeyboardRecordingHelper.h"

#include <QLabel>

namespace quorbi {

namespace {

const QColor messageRed(255, 59, 48);
constexpr qreal captionPoints = 10;

} // namespace

KeyChordRecorderField::KeyChordRecorderField(TextBinding binding, base::Scheduler& scheduler, Behaviour behaviour,
                                             QWidget* parent)
    : RecorderField(std::move(binding), scheduler, QStringLiteral("Clear hotkey"), parent)
    , m_behaviour(std::move(behaviour))
{
    m_messageLabel = new QLabel(this);
    m_messageLabel->setFont(Theme::font(this, captionPoints));
    QPalette messagePalette = m_messageLabel->palette();
    messagePalette.setColor(QPalette::WindowText, messageRed);
    m_messageLabel->setPalette(messagePalette);
    addBelowRow(m_messageLabel);
    // The message label must exist by now, because this reaches updateExtraAppearance. The call
    // works in a constructor since this class itself implements shownText.
    updateAppearance();
}

KeyChordRecorderField::~KeyChordRecorderField()
{
    // The helper is a child and would live on until QObject deletes it, after this part of the
    // field is gone, so it is stopped first.
    if (m_recordingHelper)
        m_recordingHelper->stopRecording();
}

QString KeyChordRecorderField::labelText() const
{
    if (isRecording()) {
        if (m_recordingHelper) {
            if (const auto detected = m_recordingHelper->detectedHotkey())
                return *detected;
        }
        return m_behaviour.prompt;
    }
    const QString text = hotkeyString();
    return text.isEmpty() ? QStringLiteral("Click to set") : text;
}

void KeyChordRecorderField::handleDetectedHotkey(const QString& text)
{
    if (conflicts(text)) {
        m_validationErrorMessage = m_behaviour.conflictMessage;
        setValidationErrorShown(true);
        // Never cancelled: a second refusal within the 2.0 s loses its message with the first's.
        scheduler().schedule(messageDuration, this, [this] { setValidationErrorShown(false); });
        // Puts the old text back but leaves the message up, since cancelling does not touch its
        // flag.
        cancelRecording();
        return;
    }
    commitRecording(text);
}

void KeyChordRecorderField::prepareRecording()
{
    if (m_behaviour.startHidesMessage)
        setValidationErrorShown(false);
}

void KeyChordRecorderField::startHelper()
{
    releaseHelper();
    QPointer<KeyChordRecorderField> self(this);
    auto* helper = new triggers::KeyboardRecordingHelper(
        m_behaviour.allowBareKeys, scheduler(),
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
    // Started last, so that m_recordingHelper and the connection are in place for whatever it
    // reports.
    helper->startRecording();
}

void KeyChordRecorderField::releaseHelper()
{
    discardHelper(m_recordingHelper);
}

void KeyChordRecorderField::setValidationErrorShown(bool shown)
{
    m_showValidationError = shown;
    updateAppearance();
}

void KeyChordRecorderField::updateExtraAppearance()
{
    m_messageLabel->setText(m_validationErrorMessage);
    m_messageLabel->setVisible(m_showValidationError);
}

} // namespace quorbi
