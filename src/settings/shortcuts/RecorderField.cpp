/*
 * Runs the life of a recording for the recorder fields, held in two flags and the text to restore.
 * startRecording sets them, takes the focus and asks the subclass for a helper; later
 * commitRecording or cancelRecording writes the binding, clears the flags, releases the helper and
 * only then emits recordingEnded. updateAppearance derives the label and the trash button from the
 * flags and the binding, so it has to run after they change.
 */
#include "settings/shortcuts/RecorderField.h"

#include "base/Scheduler.h"
#include "components/Theme.h"
#include "settings/shortcuts/RecorderClearButton.h"
#include "settings/shortcuts/RecorderFieldLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorbi {

RecorderField::RecorderField(TextBinding binding, base::Scheduler& scheduler, const QString& clearButtonName,
                             QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_scheduler(scheduler)
{
    // Nothing is drawn from this constructor, since shownText is still pure while it runs.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(4));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::px(8));
    column->addLayout(row);

    m_label = new RecorderFieldLabel(this);
    row->addWidget(m_label);
    m_clearButton = new RecorderClearButton(clearButtonName, this);
    row->addWidget(m_clearButton);
    row->addStretch(1);

    setFocusProxy(m_label);
    connect(m_label, &QAbstractButton::clicked, this, &RecorderField::startRecording);
    connect(m_label, &RecorderFieldLabel::focusLost, this, [this] {
        // The first 0.1 s of a recording ignore focus changes.
        if (m_recording && !m_startingRecording)
            cancelRecording();
    });
    connect(m_clearButton, &QAbstractButton::clicked, this, &RecorderField::clearText);
}

RecorderField::~RecorderField()
{
    // A label that still has the focus loses it while QWidget tears the field down, after this
    // part of it is gone: its signals must not reach the field then.
    disconnect(m_label, nullptr, this, nullptr);
    if (m_recording) {
        m_recording = false;
        m_startingRecording = false;
        emit recordingEnded();
    }
}

void RecorderField::refresh()
{
    updateAppearance();
}

void RecorderField::startRecording()
{
    m_originalText = boundText();
    // Both flags go up before the focus moves, so a focus loss during the start does not cancel
    // the recording.
    m_startingRecording = true;
    m_recording = true;
    prepareRecording();
    m_label->setFocus(Qt::OtherFocusReason);
    updateAppearance();
    // A receiver of the signal may delete the field, so no member is touched after it until this
    // pointer is checked.
    QPointer<RecorderField> self(this);
    emit recordingStarted();
    if (!self)
        return;

    startHelper();
    m_scheduler.schedule(startingWindow, this, [this] { m_startingRecording = false; });
    updateAppearance();
}

void RecorderField::cancelRecording()
{
    // Written without a check, so call this only while a recording runs: m_originalText is the
    // text from the last start.
    m_binding.set(m_originalText);
    m_startingRecording = false;
    m_recording = false;
    releaseHelper();
    updateAppearance();
    emit recordingEnded();
}

void RecorderField::commitRecording(const QString& text)
{
    m_binding.set(text);
    QPointer<RecorderField> self(this);
    // Reported after the write, so a receiver that reads the binding gets the new text;
    // isRecording() is still true at that moment.
    reportChange(text);
    if (!self)
        return;
    m_startingRecording = false;
    m_recording = false;
    releaseHelper();
    updateAppearance();
    emit recordingEnded();
}

void RecorderField::clearText()
{
    m_binding.set(QString());
    QPointer<RecorderField> self(this);
    reportChange(QString());
    if (self)
        updateAppearance();
}

void RecorderField::addBelowRow(QWidget* widget)
{
    layout()->addWidget(widget);
}

void RecorderField::detachHelper(QObject* helper)
{
    helper->disconnect(this);
    // A subclass may connect the helper with the label as receiver, which cutting the field's own
    // connections does not cover.
    helper->disconnect(m_label);
    helper->deleteLater();
}

void RecorderField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateAppearance();
}

void RecorderField::updateAppearance()
{
    const QString shown = shownText();
    m_label->setText(shown);
    m_label->setRecording(m_recording);
    // The row's label names the field; the shown text is its description.
    m_label->setAccessibleName(accessibleName().isEmpty() ? shown : accessibleName());
    m_label->setAccessibleDescription(shown);
    m_clearButton->setVisible(!m_recording && !boundText().isEmpty());
    updateExtraAppearance();
}

} // namespace quorbi
