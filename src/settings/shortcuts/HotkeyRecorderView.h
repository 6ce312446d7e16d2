#pragma once

#include "settings/shortcuts/KeyChordRecorderField.h"

#include <QStringList>

namespace quorbi {

// The recorder field for a hot key: a chord needs at least one of Control, Alt, Shift and
// Super; prompt "Press keys..."; a chord equal to one of `existingHotkeys` (exact text) is
// refused with "This hotkey is already in use". Starting a recording leaves a shown message
// alone.
class HotkeyRecorderView : public KeyChordRecorderField {
    Q_OBJECT
public:
    static inline const QString conflictMessage = QStringLiteral("This hotkey is already in use");

    HotkeyRecorderView(TextBinding binding, base::Scheduler& scheduler, QWidget* parent = nullptr);

    QStringList existingHotkeys() const { return m_existingHotkeys; }
    void setExistingHotkeys(const QStringList& hotkeys) { m_existingHotkeys = hotkeys; }

protected:
    bool conflicts(const QString& text) const override;

private:
    QStringList m_existingHotkeys;
};

} // namespace quorbi
