/*
 * Configures the shared key recorder with its prompt and conflict message, and reports a conflict
 * when the text equals m_mainHotkey exactly, including case.
 */
#include "settings/shortcuts/FilterHotkeyRecorderView.h"

namespace quorbi {

FilterHotkeyRecorderView::FilterHotkeyRecorderView(TextBinding binding, base::Scheduler& scheduler, QWidget* parent)
    : KeyChordRecorderField(std::move(binding), scheduler,
                            Behaviour{QStringLiteral("Press any key..."), true, conflictMessage, true}, parent)
{
}

bool FilterHotkeyRecorderView::conflicts(const QString& text) const
{
    return text == m_mainHotkey;
}

} // namespace quorbi
