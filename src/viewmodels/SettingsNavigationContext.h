#pragma once

#include "viewmodels/PendingSlotAssignment.h"
#include "viewmodels/SettingTab.h"

#include <QObject>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace quorbi {

// How the rest of the program steers the settings window without holding it: the tab the
// window is to show next, and the slot the next application picked in the catalogue fills.
// The window takes the tab request and clears it; the catalogue takes the slot request. One
// instance for the whole program; nothing is stored and nothing is posted, listeners follow the
// two change signals. GUI thread.
class SettingsNavigationContext : public QObject {
    Q_OBJECT
public:
    explicit SettingsNavigationContext(QObject* parent = nullptr);

    const std::optional<SettingTab>& targetTab() const { return m_targetTab; }
    // Every set is announced, an equal value included: a repeated request must still reach
    // the window.
    void setTargetTab(std::optional<SettingTab> tab);

    const std::optional<PendingSlotAssignment>& pendingSlotAssignment() const { return m_pendingSlotAssignment; }
    void setPendingSlotAssignment(std::optional<PendingSlotAssignment> assignment);

    // Asks for the Apps tab, then for the slot to fill, as two announced changes in that order;
    // the last request wins.
    void navigateToApps(std::int64_t ringIndex, std::int64_t positionInRing, const std::optional<QUuid>& menuId);

signals:
    void targetTabChanged();
    void pendingSlotAssignmentChanged();

private:
    std::optional<SettingTab> m_targetTab;
    std::optional<PendingSlotAssignment> m_pendingSlotAssignment;
};

} // namespace quorbi
