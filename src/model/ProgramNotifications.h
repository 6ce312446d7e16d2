#pragma once

#include <QString>

namespace quorbi {

// The program's own notifications, posted on NotificationCenter::shared() without payload.
// Observers reload what they show instead of patching their copies.
struct ProgramNotifications {
    static inline const QString settingsChanged = QStringLiteral("com.quorbi.settingsChanged");
    static inline const QString shortcutsChanged = QStringLiteral("com.quorbi.shortcutsChanged");
    static inline const QString ringConfigurationChanged = QStringLiteral("com.quorbi.ringConfigurationChanged");
    static inline const QString activeMenuChanged = QStringLiteral("com.quorbi.activeMenuChanged");
};

} // namespace quorbi
