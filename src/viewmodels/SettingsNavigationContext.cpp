/*
 * Holds the two navigation requests and announces each one after storing it, so a listener reads
 * the new value.
 */
#include "viewmodels/SettingsNavigationContext.h"

namespace quorbi {

SettingsNavigationContext::SettingsNavigationContext(QObject* parent)
    : QObject(parent)
{
}

void SettingsNavigationContext::setTargetTab(std::optional<SettingTab> tab)
{
    m_targetTab = tab;
    emit targetTabChanged();
}

void SettingsNavigationContext::setPendingSlotAssignment(std::optional<PendingSlotAssignment> assignment)
{
    m_pendingSlotAssignment = std::move(assignment);
    emit pendingSlotAssignmentChanged();
}

void SettingsNavigationContext::navigateToApps(std::int64_t ringIndex, std::int64_t positionInRing,
                                               const std::optional<QUuid>& menuId)
{
    // A listener called directly by the tab signal still finds the earlier slot request, because
    // the new one is stored afterwards.
    setTargetTab(SettingTab::apps);
    setPendingSlotAssignment(PendingSlotAssignment{ringIndex, positionInRing, menuId});
}

} // namespace quorbi
