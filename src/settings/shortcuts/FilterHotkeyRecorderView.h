#pragma once

#include "settings/shortcuts/KeyChordRecorderField.h"

namespace quorbi {

// The recorder field for a key that acts while the ring is open: bare keys are taken; prompt
// "Press any key..."; a key equal to `mainHotkey` (exact text) is refused with "Cannot use same
// key as main menu hotkey". Starting a recording hides a shown message.
class FilterHotkeyRecorderView : public KeyChordRecorderField {
    Q_OBJECT
public:
    static inline const QString conflictMessage = QStringLiteral("Cannot use same key as main menu hotkey");

    FilterHotkeyRecorderView(TextBinding binding, base::Scheduler& scheduler, QWidget* parent = nullptr);

    QString mainHotkey() const { return m_mainHotkey; }
    void setMainHotkey(const QString& hotkey) { m_mainHotkey = hotkey; }

protected:
    bool conflicts(const QString& text) const override;

private:
    QString m_mainHotkey;
};

} // namespace quorbi
