#pragma once

#include "settings/shortcuts/RecorderField.h"
#include "triggers/MouseClickPattern.h"
#include "triggers/MouseClickRecordingHelper.h"

#include <QPointer>

namespace quorbi::x11 {
class RawInputSource;
}

namespace quorbi {

// The recorder field for the mouse chord: the chord performed is written into the bound text as
// its stored form ("RightHold+Left") once confirmed. Shows "Perform clicks..." or the chord's
// label while recording, "Not set", the chord's label or the unparsed text otherwise. The trash
// button is "Clear mouse shortcut".
class MouseClickRecorderView : public RecorderField {
    Q_OBJECT
public:
    // `input` may be null (no global input). `input` and `scheduler` must outlive the field.
    MouseClickRecorderView(TextBinding binding, x11::RawInputSource* input, base::Scheduler& scheduler,
                           QWidget* parent = nullptr);
    ~MouseClickRecorderView() override;

    // "Right + Left", ...
    static QString label(triggers::MouseClickPattern pattern);

    QString mouseShortcut() const { return boundText(); }
    QString displayText() const;
    QString originalMouseShortcut() const { return originalText(); }
    triggers::MouseClickRecordingHelper* recordingManager() const { return m_recordingManager.data(); }

    void completeRecording(triggers::MouseClickPattern pattern);

signals:
    void mouseShortcutChanged(const QString& text);

protected:
    void startHelper() override;
    void releaseHelper() override;
    QString shownText() const override { return displayText(); }
    void reportChange(const QString& text) override { emit mouseShortcutChanged(text); }

private:
    x11::RawInputSource* m_input;
    // A child of the field; a replaced or finished one is stopped at once and deleted later.
    QPointer<triggers::MouseClickRecordingHelper> m_recordingManager;
};

} // namespace quorbi
