/*
 * Hands the prompt, bare-key rule and message to the base as a Behaviour, and answers its conflict
 * question with a case-sensitive list lookup.
 */
#include "settings/shortcuts/HotkeyRecorderView.h"

namespace quorbi {

HotkeyRecorderView::HotkeyRecorderView(TextBinding binding, base::Scheduler& scheduler, QWidget* parent)
    : KeyChordRecorderField(std::move(binding), scheduler,
                            Behaviour{QStringLiteral("Press keys..."), false, conflictMessage, false}, parent)
{
}

bool HotkeyRecorderView::conflicts(const QString& text) const
{
    return m_existingHotkeys.contains(text, Qt::CaseSensitive);
}

} // namespace quorbi
