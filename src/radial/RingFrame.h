#pragma once

#include "radial/SlotAddress.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorbi {

class Shortcut;

// One frame of the ring as plain data: what to paint, where, how large, how opaque, in which
// order, and where each element takes the pointer. Made by RingFrameBuilder, painted by
// RingPainter into any QPainter, searched by RingHitTester. Lengths in points (logical pixels) in
// the canvas's coordinates, y downwards. Every element is centred on its `centre`; its `scale`
// applies about that centre to everything it holds.
struct RingFrame {
    static inline const QString closeButtonTooltip = QStringLiteral("Close menu (ESC)");

    QSizeF canvasSize;
    QPointF centre;
    // The appearance the frame was made for (the program's light/dark rule); the remove buttons'
    // greys and cross follow it.
    bool isDarkAppearance = false;
    // Made while an animation still runs: the next frame follows within a frame interval.
    bool isMoving = false;

    // The disc behind the rings: the blurred backdrop clipped to it under a diagonal gradient of
    // `color` (top-leading to bottom-trailing) at opacities 0.05, 0.025 and 0.01. `diameter` is its
    // settled size; `scale` is the opening's growth on top of it.
    struct BackgroundCircle {
        bool present = false;
        QPointF centre;
        double diameter = 0.0;
        double scale = 1.0;
        double opacity = 0.0;
        QColor color;
        bool operator==(const BackgroundCircle&) const = default;
    };

    // The round close button in the middle: the blurred backdrop inside at `materialOpacity`, a red
    // tint at `redTintOpacity`, a grey "xmark" glyph of `glyphSize` on top. `scale` is the opening's
    // growth times the hover swell.
    struct CloseButton {
        bool present = false;
        QPointF centre;
        double diameter = 0.0;
        double glyphSize = 0.0;
        double scale = 1.0;
        double opacity = 0.0;
        double materialOpacity = 0.0;
        double redTintOpacity = 0.0;
        bool operator==(const CloseButton&) const = default;
    };

    // The hovered slot's name on a capsule in the middle.
    struct HoverLabel {
        bool present = false;
        QString text;
        QPointF centre;
        double fontSize = 0.0;
        double paddingX = 0.0;
        double paddingY = 0.0;
        QColor capsuleColor;
        QColor textColor;
        double scale = 1.0;
        double opacity = 0.0;
        bool operator==(const HoverLabel&) const = default;
    };

    // The picture of a slot: a decoded image or a tinted symbol, stretched to side x side and
    // clipped to a continuous rounded square of `cornerRadius`, then scaled by `pulseScale`.
    struct SlotIcon {
        enum class Kind { image, symbol };
        Kind kind = Kind::symbol;
        QImage image;
        QString symbolName;
        QColor symbolColor;
        double side = 0.0;
        double cornerRadius = 0.0;
        double pulseScale = 1.0;
        bool operator==(const SlotIcon&) const = default;
    };

    // Where the launch-key cap sits on the icon's square.
    enum class KeyCapAlignment { bottomLeading, bottomCenter, bottomTrailing, topLeading, topCenter, topTrailing };

    struct Badge {
        QString text;
        double iconSize = 0.0;
        double scale = 1.0;
        double opacity = 1.0;
        bool operator==(const Badge&) const = default;
    };
    struct DeleteButton {
        double iconSize = 0.0;
        double hoverProgress = 0.0;
        double opacity = 1.0;
        bool operator==(const DeleteButton&) const = default;
    };
    struct KeyCap {
        QString text;
        double scale = 1.0;
        QColor color;
        KeyCapAlignment alignment = KeyCapAlignment::bottomCenter;
        QPointF offset;
        bool operator==(const KeyCap&) const = default;
    };
    struct RunningDot {
        double diameter = 0.0;
        double offsetY = 0.0;
        QColor color;
        bool operator==(const RunningDot&) const = default;
    };
    struct LongPressRing {
        double diameter = 0.0;
        double progress = 0.0;
        double lineWidth = 0.0;
        QColor color;
        bool operator==(const LongPressRing&) const = default;
    };
    struct LaunchingCover {
        double diameter = 0.0;
        double opacity = 1.0;
        // The turning arc of the indeterminate progress, in degrees, and its size factor.
        double spinnerAngle = 0.0;
        double spinnerScale = 1.0;
        bool operator==(const LaunchingCover&) const = default;
    };

    // One slot, its layers from back to front: icon background, focus ring, icon with badge,
    // remove button and key cap, running dot, long-press ring, launching cover.
    struct Slot {
        QUuid id;
        std::shared_ptr<Shortcut> shortcut;
        // The slot its drops and launch-key removals address.
        SlotAddress address;
        int ringOrdinal = 0;
        int listIndex = 0;

        // Where it stands now (springing to a new place, or on its way out from the centre while
        // the ring opens); `scale` is the opening's growth times the focus scale.
        QPointF centre;
        double scale = 1.0;
        double opacity = 1.0;
        int z = 0;
        // The side of the square stack (its largest layer) before `scale`; the slot takes the
        // pointer inside the circle inscribed in it.
        double stackSide = 0.0;
        QString tooltip;

        bool hasIconBackground = false;
        double backgroundDiameter = 0.0;
        QColor backgroundTint;
        QColor backgroundStroke;
        double backgroundStrokeWidth = 0.0;

        bool hasFocusRing = false;
        double focusRingSide = 0.0;
        double focusRingCornerRadius = 0.0;
        double focusRingLineWidth = 0.0;
        QColor focusRingColor;

        SlotIcon icon;
        std::optional<Badge> badge;
        std::optional<DeleteButton> deleteButton;
        std::optional<KeyCap> keyCap;
        std::optional<RunningDot> runningDot;
        std::optional<LongPressRing> longPressRing;
        std::optional<LaunchingCover> launchingCover;
        bool operator==(const Slot&) const = default;
    };

    BackgroundCircle background;
    CloseButton closeButton;
    HoverLabel label;
    // In paint order: by z, then in the order of the shown shortcuts.
    std::vector<Slot> slotLayers;

    const Slot* slotWithId(const QUuid& id) const;
};

} // namespace quorbi
