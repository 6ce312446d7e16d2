#pragma once

#include "model/AppSettings.h"
#include "model/Ring.h"
#include "model/Shortcut.h"
#include "radial/SlotAddress.h"
#include "shared/workspace/BadgeInfo.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPalette;

namespace quorbi {

class RadialMenuViewModel;

// What the canvas keeps for one slot between frames, keyed by the shortcut's id. It lives as long
// as the shortcut stays among the shown ones.
struct SlotViewState {
    bool isHovered = false;
    bool isDropTargeted = false;
    bool isPressing = false;
    // The pointer is over the slot's remove button (edit mode).
    bool isDeleteButtonHovered = false;

    bool operator==(const SlotViewState&) const = default;
};

// Everything one frame of the ring is made from, read from the model, the canvas and the palette
// at one moment. A plain value: the frame builder compares two of them to know what changed.
struct RingViewInputs {
    QSizeF canvasSize;
    // The model's settings, or an unsaved record with the defaults when it holds none; never null.
    std::shared_ptr<AppSettings> settings;

    std::vector<std::shared_ptr<Ring>> rings;
    // The model's cachedVisibleShortcuts, in its order.
    std::vector<std::shared_ptr<Shortcut>> shortcuts;
    TemporaryPositions temporaryPositions;

    std::int64_t activeIndex = 0;
    std::int64_t activeRingIndex = 1;
    bool isAnimating = false;
    bool isMenuAnimationComplete = false;
    bool isEditMode = false;
    bool isTogglingFilter = false;
    bool showOnlyRunningApps = false;
    double longPressProgress = 0.0;
    std::optional<QUuid> longPressShortcutId;
    std::optional<QString> hoveredShortcutName;
    std::optional<QUuid> draggedShortcutId;
    QSet<QString> runningAppBundleIds;
    QHash<QString, BadgeInfo> badges;
    std::optional<QUuid> launchingShortcutId;

    // The canvas's own state.
    QHash<QUuid, SlotViewState> slotStates;
    bool isCloseButtonHovered = false;

    // Appearance: the program's light/dark rule and accent colour, and the palette's text colour.
    bool isDarkAppearance = false;
    QColor accentColor;
    QColor primaryTextColor;
    qreal devicePixelRatio = 1.0;

    // The model's published state at this moment, with the canvas's slot states and appearance.
    static RingViewInputs fromModel(const RadialMenuViewModel& model, QSizeF canvasSize,
                                    const QHash<QUuid, SlotViewState>& slotStates, bool isCloseButtonHovered,
                                    const QPalette& palette, qreal devicePixelRatio);
};

} // namespace quorbi
