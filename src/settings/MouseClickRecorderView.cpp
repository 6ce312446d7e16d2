/*
 * Records a mouse chord into a bound text by way of a short-lived recording helper. Starting saves
 * the bound text, raises the flags and creates the helper, whose two callbacks lead to completion
 * or cancelling; both write the binding, lower the flags, release the helper and announce the end
 * last. What is shown is derived from the flags, the helper and the binding, so these must change
 * before the appearance is updated. Slots of the signals may delete the view, hence the guarded
 * pointers wherever work follows a signal.
 */
#include "settings/MouseClickRecorderView.h"

#include "base/Scheduler.h"
#include "components/Theme.h"
#include "settings/RecorderClearButton.h"
#include "settings/RecorderFieldLabel.h"
#include "triggers/MouseClickRecordingHelper.h"

#include <QHBoxLayout>

namespace quorbi {

using triggers::MouseClickPattern;

MouseClickRecorderView::MouseClickRecorderView(TextBinding binding, x11::RawInputSource* input,
                                               base::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_input(input)
    , m_scheduler(scheduler)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::px(8));
    m_label = new RecorderFieldLabel(this);
    row->addWidget(m_label);
    m_clearButton = new RecorderClearButton(QStringLiteral("Clear mouse shortcut"), this);
    row->addWidget(m_clearButton);

    setFocusProxy(m_label);
    connect(m_label, &QAbstractButton::clicked, this, &MouseClickRecorderView::startRecording);
    // Focus may still move about while a recording is being set up, so its loss counts only once
    // the starting window is over.
    connect(m_label, &RecorderFieldLabel::focusLost, this, [this] {
        if (m_recording && !m_startingRecording)
            cancelRecording();
    });
    connect(m_clearButton, &QAbstractButton::clicked, this, &MouseClickRecorderView::clearMouseShortcut);
    updateAppearance();
}

MouseClickRecorderView::~MouseClickRecorderView()
{
    // The helper is a child and would be deleted only after this destructor's body and the members
    // are gone, so it is stopped here while the view is still whole.
    if (m_recordingManager)
        m_recordingManager->stopRecording();
}

QString MouseClickRecorderView::label(MouseClickPattern pattern)
{
    switch (pattern) {
    case MouseClickPattern::rightHoldLeft:
        return QStringLiteral("Right + Left");
    case MouseClickPattern::leftHoldRight:
        return QStringLiteral("Left + Right");
    case MouseClickPattern::rightHoldMiddle:
        return QStringLiteral("Right + Middle");
    case MouseClickPattern::leftHoldMiddle:
        return QStringLiteral("Left + Middle");
    case MouseClickPattern::middleHoldLeft:
        return QStringLiteral("Middle + Left");
    case MouseClickPattern::middleHoldRight:
        return QStringLiteral("Middle + Right");
    }
    return {};
}

QString MouseClickRecorderView::displayText() const
{
    if (m_recording) {
        if (m_recordingManager) {
            if (const auto detected = m_recordingManager->detectedPattern())
                return label(*detected);
        }
        return QStringLiteral("Perform clicks...");
    }
    const QString text = mouseShortcut();
    if (text.isEmpty())
        return QStringLiteral("Not set");
    if (const auto pattern = triggers::mouseClickPatternFromRawValue(text))
        return label(*pattern);
    return text;
}

void MouseClickRecorderView::refresh()
{
    updateAppearance();
}

void MouseClickRecorderView::startRecording()
{
    // Saved before anything else, since cancelling writes it back. The flags go up before the
    // focus moves, so that a focus change caused by setFocus or by a recordingStarted slot does
    // not cancel the new recording.
    m_originalMouseShortcut = mouseShortcut();
    m_startingRecording = true;
    m_recording = true;
    m_label->setFocus(Qt::OtherFocusReason);
    updateAppearance();
    QPointer<MouseClickRecorderView> self(this);
    emit recordingStarted();
    if (!self)
        return;

    // A restart during a recording stops the former helper before the new one listens.
    releaseHelper();
    auto* helper = new triggers::MouseClickRecordingHelper(
        m_input, m_scheduler,
        [self](MouseClickPattern pattern) {
            if (self)
                self->completeRecording(pattern);
        },
        [self] {
            if (self)
                self->cancelRecording();
        },
        this);
    m_recordingManager = helper;
    connect(helper, &triggers::MouseClickRecordingHelper::detectedPatternChanged, this,
            &MouseClickRecorderView::updateAppearance);
    // A chord begun with a press on the field itself: its release is not a click that would
    // start the recording afresh.
    connect(helper, &triggers::MouseClickRecordingHelper::chordPressSwallowed, m_label,
            [this] { m_label->setDown(false); });
    helper->startRecording();
    // The window closes 100 ms after the helper starts; nothing shown depends on this flag, so no
    // update follows.
    m_scheduler.schedule(startingWindow, this, [this] { m_startingRecording = false; });
    updateAppearance();
}

// The binding is set before the signal, so a slot that reads mouseShortcut() gets the new text.
// During that signal isRecording() is still true.
void MouseClickRecorderView::completeRecording(MouseClickPattern pattern)
{
    const QString text = rawValue(pattern);
    m_binding.set(text);
    QPointer<MouseClickRecorderView> self(this);
    emit mouseShortcutChanged(text);
    if (!self)
        return;
    m_startingRecording = false;
    m_recording = false;
    releaseHelper();
    updateAppearance();
    emit recordingEnded();
}

// Call it only while recording: it writes back what startRecording last saved without testing the
// flag. It emits no mouseShortcutChanged, as the text ends up as it was.
void MouseClickRecorderView::cancelRecording()
{
    m_binding.set(m_originalMouseShortcut);
    m_startingRecording = false;
    m_recording = false;
    releaseHelper();
    updateAppearance();
    emit recordingEnded();
}

void MouseClickRecorderView::clearMouseShortcut()
{
    m_binding.set(QString());
    QPointer<MouseClickRecorderView> self(this);
    emit mouseShortcutChanged(QString());
    if (self)
        updateAppearance();
}

void MouseClickRecorderView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateAppearance();
}

// The member is cleared first, so code reached from stopRecording() finds no helper. Both the view
// and the label are disconnected because each is the receiver of one connection. Deletion is
// deferred since completion and cancelling run inside the helper's own callbacks.
void MouseClickRecorderView::releaseHelper()
{
    if (!m_recordingManager)
        return;
    triggers::MouseClickRecordingHelper* helper = m_recordingManager;
    m_recordingManager = nullptr;
    helper->stopRecording();
    helper->disconnect(this);
    helper->disconnect(m_label);
    helper->deleteLater();
}

void MouseClickRecorderView::updateAppearance()
{
    const QString shown = displayText();
    m_label->setText(shown);
    m_label->setRecording(m_recording);
    // A name the host gave the view wins over the shown text, which then stays available as the
    // description. Names set after construction arrive with the next update, at the latest when
    // the view is shown.
    m_label->setAccessibleName(accessibleName().isEmpty() ? shown : accessibleName());
    m_label->setAccessibleDescription(shown);
    m_clearButton->setVisible(!m_recording && !mouseShortcut().isEmpty());
}

} // namespace quorbi
