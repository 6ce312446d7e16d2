/*
 * Records a mouse chord by leaving the clicks to a MouseClickRecordingHelper and storing the
 * pattern it confirms. startHelper makes a new helper for a recording; one callback leads through
 * completeRecording to the base's commit, the other to the base's cancel, and both ways release
 * the helper. Meanwhile its change signal redraws the field, so displayText can name the pattern
 * detected so far.
 */
#include "settings/shortcuts/MouseClickRecorderView.h"

#include "settings/shortcuts/RecorderFieldLabel.h"
#include "triggers/MouseClickRecordingHelper.h"

namespace quorbi {

using triggers::MouseClickPattern;

MouseClickRecorderView::MouseClickRecorderView(TextBinding binding, x11::RawInputSource* input,
                                               base::Scheduler& scheduler, QWidget* parent)
    : RecorderField(std::move(binding), scheduler, QStringLiteral("Clear mouse shortcut"), parent)
    , m_input(input)
{
    // shownText is pure in the base, so the first draw has to wait for this constructor.
    updateAppearance();
}

MouseClickRecorderView::~MouseClickRecorderView()
{
    // Stopped here because QObject deletes its children only after this part of the field is gone.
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
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can point out a pattern without a label.
    return {};
}

QString MouseClickRecorderView::displayText() const
{
    if (isRecording()) {
        if (m_recordingManager) {
            if (const auto detected = m_recordingManager->detectedPattern())
                return label(*detected);
        }
        return QStringLiteral("Perform clicks...");
    }
    const QString text = mouseShortcut();
    if (text.isEmpty())
        return QStringLiteral("Not set");
    // A stored "RightHold+Left" parses and shows as "Right + Left"; text that does not parse is
    // shown as it stands, so the user still sees that something is set.
    if (const auto pattern = triggers::mouseClickPatternFromRawValue(text))
        return label(*pattern);
    return text;
}

void MouseClickRecorderView::completeRecording(MouseClickPattern pattern)
{
    // The pattern becomes its raw text here, the form displayText parses back.
    commitRecording(rawValue(pattern));
}

void MouseClickRecorderView::startHelper()
{
    releaseHelper();
    QPointer<MouseClickRecorderView> self(this);
    auto* helper = new triggers::MouseClickRecordingHelper(
        m_input, scheduler(),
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
    connect(helper, &triggers::MouseClickRecordingHelper::chordPressSwallowed, fieldLabel(),
            [this] { fieldLabel()->setDown(false); });
    helper->startRecording();
}

void MouseClickRecorderView::releaseHelper()
{
    discardHelper(m_recordingManager);
}

} // namespace quorbi
