#include "radial/RingFrameBuilder.h"

#include "components/AnimatedPoint.h"
#include "components/AnimatedValue.h"
#include "components/AnimationEngine.h"
#include "model/SettingsDefaults.h"
#include "radial/RingMetrics.h"
#include "radial/SlotPlacement.h"
#include "services/IconCache.h"
#include "shared/OptionEnumerations.h"
#include "shared/text/ColorText.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <map>

namespace quorbi {

namespace {

// --- Lengths, in points at menu scale 1 -------------------------------------------------------

constexpr double backgroundCircleSide = 340.0;
constexpr double closeButtonSide = 40.0;
constexpr double closeButtonGlyph = 14.0;
constexpr double labelFontSize = 13.0;
constexpr double labelPaddingX = 12.0;
constexpr double labelPaddingY = 6.0;

constexpr double iconBackgroundSide = 60.0;
constexpr double bareStackSide = 50.0;
constexpr double iconBackgroundStroke = 3.0;
constexpr double focusRingSide = 42.0;
constexpr double focusRingCorner = 10.0;
constexpr double focusRingLine = 3.0;
constexpr double websiteIconSide = 32.0;
constexpr double documentIconSide = 36.0;
constexpr double appIconSide = 40.0;
constexpr double symbolIconSide = 30.0;
constexpr double websiteCorner = 7.0;
constexpr double terminalCorner = 8.0;
constexpr double runningDotSide = 3.0;
constexpr double runningDotDrop = 22.0;
constexpr double longPressLine = 3.5;
constexpr double spinnerGrowth = 1.2;
constexpr double keyCapOffsetPerScale = 1.6;
constexpr double defaultKeyCapScale = 0.75;

// --- Timing -----------------------------------------------------------------------------------

constexpr double slotStagger = 0.04;
constexpr double fanOutSlotDelay = 0.05;
constexpr double closeButtonFanOutDelay = 0.05;
constexpr double editPulseScale = 1.05;
constexpr double editPulseDuration = 0.8;
constexpr double longPressStep = 0.1;
constexpr double removeButtonFade = 0.2;
constexpr double removeButtonHoverFade = 0.15;
constexpr double launchingCoverFade = 0.15;
// One turn of the launching cover's indeterminate progress.
constexpr double spinnerTurn = 1.0;

AnimationCurve placementSpring()
{
    return AnimationCurve::spring(0.3, 0.7);
}

AnimationCurve nameSpring()
{
    return AnimationCurve::spring(0.3, 0.7);
}

double clamp01(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// A size factor the user can store: not finite reads as its default, so no length of the frame
// turns into NaN; any finite value is kept (the painter draws nothing for a size that is not a
// positive number).
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

double finiteOr(std::optional<double> value, double fallback)
{
    return value ? finiteOr(*value, fallback) : fallback;
}

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

QColor grey()
{
    return colorFromString(QStringLiteral("grey"));
}

// A colour text and the colour read from it, read again only when the text changes.
class ParsedColour {
public:
    const QColor& of(const QString& text)
    {
        if (!m_parsed || text != m_text) {
            m_text = text;
            m_colour = colorFromString(text);
            m_parsed = true;
        }
        return m_colour;
    }

private:
    QString m_text;
    QColor m_colour;
    bool m_parsed = false;
};

// How the opening of one layer goes for an animation type: the scale it starts from and its
// curve. Offsets (fan-out slots) are handled by the slot itself.
struct Opening {
    double closedScale = 1.0;
    AnimationCurve curve = AnimationCurve::linear(0.0);
};

Opening backgroundOpening(AnimationType type)
{
    switch (type) {
    case AnimationType::popIn:
        return {0.5, AnimationCurve::spring(0.45, 0.5)};
    case AnimationType::fanOut:
        return {0.8, AnimationCurve::spring(0.5, 0.8)};
    case AnimationType::instant:
        break;
    }
    return {};
}

Opening closeButtonOpening(AnimationType type)
{
    switch (type) {
    case AnimationType::popIn:
        return {0.0, AnimationCurve::spring(0.4, 0.5)};
    case AnimationType::fanOut:
        return {0.5, AnimationCurve::spring(0.3, 0.7).delayed(closeButtonFanOutDelay)};
    case AnimationType::instant:
        break;
    }
    return {};
}

Opening slotOpening(AnimationType type, std::int64_t slotIndex)
{
    switch (type) {
    case AnimationType::popIn:
        return {0.0, AnimationCurve::spring(0.45, 0.5)};
    case AnimationType::fanOut:
        return {
            0.3,
            AnimationCurve::spring(0.4, 0.75).delayed(fanOutSlotDelay + slotStagger * static_cast<double>(slotIndex))};
    case AnimationType::instant:
        break;
    }
    return {};
}

// The settings the frame reads, with the fallbacks of absent, unknown or unusable values.
struct Look {
    double s = 1.0;
    AnimationType animationType = AnimationType::fanOut;
    bool showBackgroundCircle = true;
    double backgroundCircleScale = 0.3;
    bool showCloseButton = true;
    double closeButtonScale = 1.0;
    bool labelOnHover = false;
    bool showIconBackground = true;
    double iconBackgroundScale = 1.0;
    double activeFactor = 0.85;
    double hoverFactor = 0.9;
    bool customFocusColour = false;
    bool navigationOn = true;
    bool showRunningIndicator = false;
    double keyCapScale = defaultKeyCapScale;
    RingFrame::KeyCapAlignment keyCapAlignment = RingFrame::KeyCapAlignment::bottomCenter;
    QPointF keyCapDirection{0.0, 1.0};
    bool keyCapHidden = false;
};

struct KeyCapPlace {
    RingFrame::KeyCapAlignment alignment;
    QPointF direction; // the offset in units of o
};

KeyCapPlace keyCapPlace(const QString& positionText)
{
    using A = RingFrame::KeyCapAlignment;
    switch (fromRawValue<LaunchKeyBadgePosition>(positionText).value_or(LaunchKeyBadgePosition::bottomLeading)) {
    case LaunchKeyBadgePosition::bottomLeading:
        return {A::bottomLeading, {-1.0, 1.0}};
    case LaunchKeyBadgePosition::bottomCenter:
        return {A::bottomCenter, {0.0, 1.0}};
    case LaunchKeyBadgePosition::bottomTrailing:
        return {A::bottomTrailing, {1.0, 1.0}};
    case LaunchKeyBadgePosition::topLeading:
        return {A::topLeading, {-1.0, -1.0}};
    case LaunchKeyBadgePosition::topCenter:
        return {A::topCenter, {0.0, -1.0}};
    case LaunchKeyBadgePosition::topTrailing:
        return {A::topTrailing, {1.0, -1.0}};
    }
    return {A::bottomLeading, {-1.0, 1.0}};
}

Look lookOf(const AppSettings& settings, const RingMetrics& metrics)
{
    Look look;
    look.s = metrics.effectiveScale();
    look.animationType = fromRawValue<AnimationType>(settings.animationType()).value_or(AnimationType::fanOut);
    look.showBackgroundCircle = settings.showBackgroundCircle();
    look.backgroundCircleScale = finiteOr(settings.backgroundCircleScale(), 0.3);
    look.showCloseButton = settings.hideCloseButton() != true;
    look.closeButtonScale = finiteOr(settings.closeButtonScale(), 1.0);
    look.labelOnHover = fromRawValue<LabelDisplayMode>(settings.appLabelDisplayMode()) == LabelDisplayMode::onHover;
    look.showIconBackground = settings.showIconBackground();
    look.iconBackgroundScale = finiteOr(settings.iconBackgroundScale(), 1.0);
    switch (fromRawValue<FocusStyle>(settings.focusStyle()).value_or(FocusStyle::iconShrink)) {
    case FocusStyle::iconGrow:
        look.activeFactor = 1.15;
        look.hoverFactor = 1.1;
        break;
    case FocusStyle::iconShrink:
        look.activeFactor = 0.85;
        look.hoverFactor = 0.9;
        break;
    case FocusStyle::none:
        look.activeFactor = 1.0;
        look.hoverFactor = 1.0;
        break;
    }
    look.customFocusColour = settings.focusRingColorMode() == QLatin1String("custom");
    look.navigationOn = settings.navigationEnabled() != false;
    look.showRunningIndicator = settings.showRunningIndicator() == true;
    look.keyCapScale = finiteOr(settings.launchKeyBadgeScale(), defaultKeyCapScale);
    const KeyCapPlace place = keyCapPlace(settings.launchKeyBadgePosition().value_or(QStringLiteral("bottomCenter")));
    look.keyCapAlignment = place.alignment;
    look.keyCapDirection = place.direction;
    look.keyCapHidden = settings.launchKeyBadgeHidden() == true;
    return look;
}

// What placement reads, as values: records may be changed in place between two updates.
struct PlacementKey {
    struct RingKey {
        std::int64_t index = 0;
        std::int64_t maxCapacity = 0;
        double startAngle = 0.0;
        std::optional<bool> isAutoCreated;
        std::optional<double> spacing;
        std::optional<double> scale;
        bool operator==(const RingKey&) const = default;
    };
    struct ShortcutKey {
        QUuid id;
        std::int64_t ringIndex = 0;
        std::int64_t positionInRing = 0;
        bool operator==(const ShortcutKey&) const = default;
    };
    std::vector<RingKey> rings;
    std::vector<ShortcutKey> shortcuts;
    TemporaryPositions temporaryPositions;
    double scale = 0.0;
    double tightness = 0.0;
    std::optional<double> autoCreatedRingSpacing;
    QSizeF canvasSize;

    bool operator==(const PlacementKey&) const = default;
};

PlacementKey placementKeyOf(const RingViewInputs& inputs, const RingMetrics& metrics)
{
    PlacementKey key;
    key.rings.reserve(inputs.rings.size());
    for (const auto& ring : inputs.rings)
        key.rings.push_back({ring->index(), ring->maxCapacity(), ring->startAngle(), ring->isAutoCreated(),
                             ring->spacing(), ring->scale()});
    key.shortcuts.reserve(inputs.shortcuts.size());
    for (const auto& shortcut : inputs.shortcuts)
        key.shortcuts.push_back({shortcut->id(), shortcut->ringIndex(), shortcut->positionInRing()});
    key.temporaryPositions = inputs.temporaryPositions;
    key.scale = metrics.scale;
    key.tightness = metrics.tightness;
    key.autoCreatedRingSpacing = metrics.autoCreatedRingSpacing;
    key.canvasSize = inputs.canvasSize;
    return key;
}

// What chooses a slot's picture.
struct IconSource {
    std::optional<QByteArray> iconData;
    bool isEmptySlot = false;
    bool isWebsite = false;
    bool isDocument = false; // a file, a folder or a terminal command
    bool isTerminal = false;
    std::optional<QString> terminalApp;

    bool operator==(const IconSource& other) const
    {
        return sameBytes(iconData, other.iconData) && isEmptySlot == other.isEmptySlot && isWebsite == other.isWebsite
            && isDocument == other.isDocument && isTerminal == other.isTerminal && terminalApp == other.terminalApp;
    }

    // Icon bytes are usually the same shared buffer from one update to the next.
    static bool sameBytes(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b)
    {
        if (a.has_value() != b.has_value())
            return false;
        if (!a)
            return true;
        if (a->constData() == b->constData() && a->size() == b->size())
            return true;
        return *a == *b;
    }
};

IconSource iconSourceOf(const Shortcut& shortcut)
{
    IconSource source;
    source.iconData = shortcut.iconData();
    source.isEmptySlot = shortcut.name().isEmpty() && !shortcut.bundleIdentifier();
    source.isWebsite = shortcut.websiteURL().has_value();
    source.isDocument = shortcut.filePath() || shortcut.folderPath() || shortcut.terminalCommand();
    source.isTerminal = shortcut.terminalCommand().has_value();
    source.terminalApp = shortcut.terminalApp();
    return source;
}

// A slot's picture at menu scale 1 and ring size factor 1.
struct ResolvedIcon {
    enum class Corner { square, website, terminal };
    RingFrame::SlotIcon icon;
    double side = symbolIconSide;
    Corner corner = Corner::square;
    // The icon size the remove button is made for: it reads the kind, never the decoded bytes.
    double removeButtonSide = symbolIconSide;
};

double storedIconSide(const IconSource& source)
{
    if (source.isWebsite)
        return websiteIconSide;
    if (source.isDocument)
        return documentIconSide;
    return appIconSide;
}

ResolvedIcon resolveIcon(const IconSource& source, IconCache& icons)
{
    ResolvedIcon resolved;
    resolved.removeButtonSide = source.iconData ? storedIconSide(source) : symbolIconSide;
    if (source.iconData) {
        if (auto image = icons.image(*source.iconData)) {
            resolved.icon.kind = RingFrame::SlotIcon::Kind::image;
            resolved.icon.image = std::move(*image);
            resolved.side = storedIconSide(source);
            resolved.corner = source.isWebsite ? ResolvedIcon::Corner::website : ResolvedIcon::Corner::square;
            return resolved;
        }
    }
    if (source.isEmptySlot) {
        resolved.icon.symbolName = QStringLiteral("plus.circle.dashed");
        resolved.icon.symbolColor = withOpacity(grey(), 0.3);
        return resolved;
    }
    if (source.isTerminal) {
        if (auto image = icons.terminalAppIcon(source.terminalApp)) {
            resolved.icon.kind = RingFrame::SlotIcon::Kind::image;
            resolved.icon.image = std::move(*image);
            resolved.side = documentIconSide;
            resolved.corner = ResolvedIcon::Corner::terminal;
            return resolved;
        }
    }
    resolved.icon.symbolName = QStringLiteral("app.fill");
    resolved.icon.symbolColor = grey();
    return resolved;
}

// What one update says about one slot, read from the inputs once: the animation step and the
// layout step both go by it.
struct SlotFacts {
    // Its ring's size factor.
    double f = 1.0;
    SlotViewState view;
    bool isActive = false;
    bool isDragged = false;
    bool isLaunching = false;
    bool isEmptySlot = false;
    bool isEditMode = false;
    bool longPressedHere = false;
    double longPressProgress = 0.0;
    bool focusShows = false;
    bool isAppRunning = false;
    std::optional<QString> badgeText;
    bool showsRemoveButton = false;
    bool isPulsing = false;
};

SlotFacts slotFactsOf(const SlotPlacement::Slot& placed, const RingViewInputs& in, const Look& look)
{
    const Shortcut& shortcut = *placed.shortcut;
    const QUuid id = shortcut.id();
    SlotFacts facts;
    facts.f = placed.sizeFactor;
    facts.view = in.slotStates.value(id);
    facts.isActive = in.activeIndex == placed.listIndex && placed.address.ringIndex == in.activeRingIndex;
    facts.isDragged = in.draggedShortcutId == id;
    facts.isLaunching = in.launchingShortcutId == id;
    facts.isEmptySlot = shortcut.name().isEmpty() && !shortcut.bundleIdentifier();
    facts.isEditMode = in.isEditMode;
    facts.longPressedHere = in.longPressProgress > 0.0 && in.longPressShortcutId == id && !in.isEditMode;
    facts.longPressProgress = in.longPressProgress;
    facts.focusShows = look.navigationOn && !facts.longPressedHere;
    const std::optional<QString> bundleId = shortcut.bundleIdentifier();
    facts.isAppRunning = bundleId && in.runningAppBundleIds.contains(*bundleId);
    if (bundleId) {
        const auto found = in.badges.constFind(*bundleId);
        if (found != in.badges.constEnd())
            facts.badgeText = found->badgeText;
    }
    facts.showsRemoveButton = in.isEditMode && !facts.isEmptySlot;
    facts.isPulsing = in.isEditMode && !facts.isDragged;
    return facts;
}

// The colours every slot of one update shares.
struct SlotColours {
    QColor focus;
    QColor iconBackground;
    // Transparent when the settings name none.
    QColor keyCap;
    // The mark of a slot that a drop would go to.
    QColor dropTarget;
};

// --- A slot's layers that do not move ----------------------------------------------------------

// The square stack that holds the slot's layers, before the focus scale: the icon background, or
// the bare icon's room without one.
double stackSideOf(const Look& look, double f)
{
    return look.showIconBackground ? iconBackgroundSide * look.s * look.iconBackgroundScale * f
                                   : bareStackSide * look.s * f;
}

void layOutIdentity(RingFrame::Slot& l, const SlotPlacement::Slot& placed, const SlotFacts& facts)
{
    l.id = placed.shortcut->id();
    l.shortcut = placed.shortcut;
    l.address = placed.address;
    l.ringOrdinal = placed.ringOrdinal;
    l.listIndex = placed.listIndex;
    // A dragged slot is painted above its siblings.
    l.z = facts.isDragged ? 1000 : 0;
    l.tooltip = placed.shortcut->name();
}

// The disc behind the icon: tinted by focus, hover or a drop over it, else by the setting.
void layOutIconBackground(RingFrame::Slot& l, const SlotFacts& facts, const Look& look, const SlotColours& colours)
{
    const double s = look.s;
    const QColor clear(Qt::transparent);
    const QColor& blue = colours.dropTarget;
    l.hasIconBackground = look.showIconBackground;
    l.backgroundDiameter = iconBackgroundSide * s * look.iconBackgroundScale * facts.f;
    l.backgroundStrokeWidth = iconBackgroundStroke * s;
    const SlotViewState& view = facts.view;
    if (facts.isActive && facts.focusShows) {
        l.backgroundTint = withOpacity(colours.focus, 0.3);
        l.backgroundStroke = colours.focus;
    } else if (view.isHovered && facts.focusShows) {
        l.backgroundTint = withOpacity(colours.focus, 0.2);
        l.backgroundStroke = view.isDropTargeted ? blue : clear;
    } else if (view.isDropTargeted) {
        l.backgroundTint = withOpacity(blue, 0.3);
        l.backgroundStroke = blue;
    } else {
        l.backgroundTint = withOpacity(colours.iconBackground, 0.1);
        l.backgroundStroke = clear;
    }
}

// Without an icon background, the active slot shows its focus as a ring.
void layOutFocusRing(RingFrame::Slot& l, const SlotFacts& facts, const Look& look, const QColor& focusColour)
{
    const double s = look.s;
    l.hasFocusRing = !look.showIconBackground && facts.isActive && facts.focusShows;
    l.focusRingSide = focusRingSide * s * facts.f;
    l.focusRingCornerRadius = focusRingCorner * s * facts.f;
    l.focusRingLineWidth = focusRingLine * s * facts.f;
    l.focusRingColor = focusColour;
}

// The picture, and the badge and remove button sized for it.
void layOutIcon(RingFrame::Slot& l, const ResolvedIcon& icon, const Look& look, double f)
{
    const double s = look.s;
    const double iconSide = icon.side * s * f;
    l.icon = icon.icon;
    l.icon.side = iconSide;
    switch (icon.corner) {
    case ResolvedIcon::Corner::square:
        l.icon.cornerRadius = 0.0;
        break;
    case ResolvedIcon::Corner::website:
        l.icon.cornerRadius = websiteCorner * s;
        break;
    case ResolvedIcon::Corner::terminal:
        l.icon.cornerRadius = terminalCorner * s * f;
        break;
    }

    if (l.badge)
        l.badge->iconSize = iconSide;
    if (!l.deleteButton)
        l.deleteButton = RingFrame::DeleteButton{};
    l.deleteButton->iconSize = icon.removeButtonSide * s * f;
}

// The launch key, shown outside edit mode on a filled slot unless the settings hide it.
void layOutKeyCap(RingFrame::Slot& l, const Shortcut& shortcut, const SlotFacts& facts, const Look& look,
                  const QColor& keyColour)
{
    const std::optional<QString> hotkey = shortcut.hotkey();
    if (hotkey && !hotkey->isEmpty() && !facts.isEmptySlot && !facts.isEditMode && !look.keyCapHidden) {
        const double k = look.s * facts.f * look.keyCapScale;
        const double o = keyCapOffsetPerScale * k;
        l.keyCap = RingFrame::KeyCap{hotkey->toUpper(), k, keyColour, look.keyCapAlignment, look.keyCapDirection * o};
    } else {
        l.keyCap.reset();
    }
}

void layOutRunningDot(RingFrame::Slot& l, const SlotFacts& facts, const Look& look)
{
    const double s = look.s;
    if (facts.isAppRunning && look.showRunningIndicator)
        l.runningDot = RingFrame::RunningDot{runningDotSide * s * facts.f, runningDotDrop * s * facts.f,
                                             QColor::fromRgbF(1, 1, 1, 0.7f)};
    else
        l.runningDot.reset();
}

// The ring of a long press and the cover of a launch, both the size of the stack.
void layOutPressAndLaunch(RingFrame::Slot& l, const SlotFacts& facts, const Look& look, const QColor& accent)
{
    const double s = look.s;
    const double w = stackSideOf(look, facts.f);
    if (facts.longPressedHere)
        l.longPressRing = RingFrame::LongPressRing{w, 0.0, longPressLine * s * facts.f, withOpacity(accent, 0.85)};
    else
        l.longPressRing.reset();
    if (!l.launchingCover)
        l.launchingCover = RingFrame::LaunchingCover{};
    l.launchingCover->diameter = w;
    l.launchingCover->spinnerScale = spinnerGrowth * s * facts.f;
}

// The side of the slot's largest settled layer, where it takes the pointer.
double settledSideOf(const RingFrame::Slot& l, const SlotFacts& facts, const Look& look)
{
    double side = std::max(look.showIconBackground ? l.backgroundDiameter : 0.0, l.icon.side);
    if (l.hasFocusRing)
        side = std::max(side, l.focusRingSide);
    if (facts.longPressedHere)
        side = std::max(side, stackSideOf(look, facts.f));
    return side;
}

} // namespace

// The animated values of one slot and what its last update saw, so the next one knows which
// input changed: the curve of a change depends on the input behind it.
struct SlotAnimation {
    explicit SlotAnimation(AnimationEngine& engine)
        : place(engine)
        , open(engine)
        , focusScale(engine, 1.0)
        , pulse(engine, 1.0)
        , longPress(engine)
        , badge(engine)
        , removeButton(engine)
        , removeButtonHover(engine)
        , cover(engine)
        , spinner(engine)
    {
    }

    // The steps of one update, in this order: start (a new slot) or moveTo, then the opening,
    // the focus scale, the pulse, the long press, the badge, the remove button and the
    // launching cover; then remember what this update saw.
    void start(QPointF point, double openness, const SlotFacts& facts);
    void moveTo(QPointF point, bool jump);
    void updateOpening(const Opening& opening, bool fansOutNow, bool animatingChanged, bool isAnimating);
    void updateFocusScale(const SlotFacts& facts, const Look& look, bool isNew);
    void updatePulse(const SlotFacts& facts, bool isNew);
    void updateLongPress(const SlotFacts& facts);
    void updateBadge(const SlotFacts& facts);
    void updateRemoveButton(const SlotFacts& facts);
    void updateLaunchingCover(const SlotFacts& facts);
    void remember(const SlotFacts& facts);
    // Looks the picture up again only when what chooses it changed.
    void resolvePicture(const Shortcut& shortcut, IconCache& icons);

    AnimatedPoint place;
    // 0 closed, 1 open: offset, scale and opacity of the opening all follow it.
    AnimatedValue open;
    AnimatedValue focusScale;
    AnimatedValue pulse;
    AnimatedValue longPress;
    AnimatedValue badge;
    AnimatedValue removeButton;
    AnimatedValue removeButtonHover;
    AnimatedValue cover;
    AnimatedValue spinner;

    bool isHovered = false;
    bool isActive = false;
    bool isDragged = false;
    bool isEditMode = false;
    bool isPulsing = false;
    bool isLaunching = false;
    bool showsBadge = false;
    bool showsRemoveButton = false;
    bool isRemoveButtonHovered = false;
    QPointF placeTarget;

    IconSource iconSource;
    ResolvedIcon icon;
    bool iconResolved = false;

    // Everything of the slot that does not move; frame() fills in the animated values.
    RingFrame::Slot layout;
    double settledSide = 0.0;
    bool fansOut = true;
    double closedScale = 1.0;

    bool seen = false;
};

// A slot seen for the first time stands at its place at once, open or closed as `openness`
// says, and shows every state as it is now without animating.
void SlotAnimation::start(QPointF point, double openness, const SlotFacts& facts)
{
    place.setValue(point);
    placeTarget = point;
    open.setValue(openness);
    isHovered = facts.view.isHovered;
    isActive = facts.isActive;
    isDragged = facts.isDragged;
    isEditMode = facts.isEditMode;
    isLaunching = facts.isLaunching;
    cover.setValue(facts.isLaunching ? 1.0 : 0.0);
    showsBadge = facts.badgeText.has_value();
    badge.setValue(showsBadge ? 1.0 : 0.0);
    showsRemoveButton = facts.showsRemoveButton;
    removeButton.setValue(facts.showsRemoveButton ? 1.0 : 0.0);
    isRemoveButtonHovered = facts.view.isDeleteButtonHovered;
    removeButtonHover.setValue(facts.view.isDeleteButtonHovered ? 1.0 : 0.0);
}

// A new place is reached on the placement spring, or at once (`jump`) while the running-apps
// filter refills the ring.
void SlotAnimation::moveTo(QPointF point, bool jump)
{
    placeTarget = point;
    if (jump)
        place.setValue(point);
    else
        place.animateTo(point, placementSpring());
}

// The opening follows isAnimating: it opens on the slot's own curve and delay; the model closes
// the ring inside an animation of zero duration, so closing jumps.
void SlotAnimation::updateOpening(const Opening& opening, bool fansOutNow, bool animatingChanged, bool isAnimating)
{
    fansOut = fansOutNow;
    closedScale = opening.closedScale;
    if (!animatingChanged)
        return;
    if (isAnimating)
        open.animateTo(1.0, opening.curve);
    else
        open.setValue(0.0);
}

// When hover, active and dragged change in the same update the dragged curve wins, then the
// active one: the strongest state's own spring carries the move.
void SlotAnimation::updateFocusScale(const SlotFacts& facts, const Look& look, bool isNew)
{
    double target = 1.0;
    if (facts.isDragged)
        target = 1.1;
    else if (facts.isActive && look.navigationOn)
        target = look.activeFactor;
    else if (facts.view.isHovered)
        target = look.hoverFactor;
    if (isNew) {
        focusScale.setValue(target);
    } else if (target != focusScale.target()) {
        if (facts.isDragged != isDragged)
            focusScale.animateTo(target, AnimationCurve::spring(0.3, 0.7));
        else if (facts.isActive != isActive)
            focusScale.animateTo(target, AnimationCurve::spring(0.3, 0.6));
        else if (facts.view.isHovered != isHovered)
            focusScale.animateTo(target, AnimationCurve::spring(0.3, 0.6));
        else
            focusScale.setValue(target);
    }
}

// The edit-mode pulse always swings between 1.0 and 1.05, starting at 1.0. Edit mode going off
// brings the icon back with the default curve; a drag stops the pulse at once.
void SlotAnimation::updatePulse(const SlotFacts& facts, bool isNew)
{
    if (facts.isPulsing && (!isPulsing || isNew)) {
        pulse.setValue(1.0);
        pulse.animateTo(editPulseScale,
                        AnimationCurve::easeInOut(editPulseDuration).repeatingForever(/*autoreverses=*/true));
    } else if (!facts.isPulsing && isPulsing) {
        if (facts.isEditMode)
            pulse.setValue(1.0);
        else
            pulse.animateTo(1.0, AnimationCurve::defaultCurve());
    }
}

// Long-press progress follows the reports in straight 0.1 s steps.
void SlotAnimation::updateLongPress(const SlotFacts& facts)
{
    if (facts.longPressedHere) {
        const double progress = clamp01(facts.longPressProgress);
        if (progress != longPress.target())
            longPress.animateTo(progress, AnimationCurve::linear(longPressStep));
    } else if (longPress.target() != 0.0 || longPress.value() != 0.0) {
        longPress.setValue(0.0);
    }
}

// The badge comes and goes with a fade and a scale from 0.4 on the badge's spring; its last text
// stays while it fades out.
void SlotAnimation::updateBadge(const SlotFacts& facts)
{
    if (facts.badgeText) {
        layout.badge = RingFrame::Badge{*facts.badgeText, 0.0, 1.0, 1.0};
        if (!showsBadge)
            badge.animateTo(1.0, nameSpring());
    } else if (showsBadge) {
        badge.animateTo(0.0, nameSpring());
    }
    showsBadge = facts.badgeText.has_value();
}

// The remove button fades with edit mode; a slot turning empty or filled meanwhile jumps.
void SlotAnimation::updateRemoveButton(const SlotFacts& facts)
{
    if (facts.showsRemoveButton != showsRemoveButton) {
        if (facts.isEditMode != isEditMode)
            removeButton.animateTo(facts.showsRemoveButton ? 1.0 : 0.0, AnimationCurve::easeInOut(removeButtonFade));
        else
            removeButton.setValue(facts.showsRemoveButton ? 1.0 : 0.0);
    }
    if (facts.view.isDeleteButtonHovered != isRemoveButtonHovered)
        removeButtonHover.animateTo(facts.view.isDeleteButtonHovered ? 1.0 : 0.0,
                                    AnimationCurve::easeInOut(removeButtonHoverFade));
}

// The launching cover fades with the launch marker, its spinner turning meanwhile.
void SlotAnimation::updateLaunchingCover(const SlotFacts& facts)
{
    if (facts.isLaunching != isLaunching)
        cover.animateTo(facts.isLaunching ? 1.0 : 0.0, AnimationCurve::easeInOut(launchingCoverFade));
    if (facts.isLaunching && !spinner.isMoving()) {
        spinner.setValue(0.0);
        spinner.animateTo(360.0, AnimationCurve::linear(spinnerTurn).repeatingForever(/*autoreverses=*/false));
    }
}

void SlotAnimation::remember(const SlotFacts& facts)
{
    isHovered = facts.view.isHovered;
    isActive = facts.isActive;
    isDragged = facts.isDragged;
    isEditMode = facts.isEditMode;
    isPulsing = facts.isPulsing;
    isLaunching = facts.isLaunching;
    showsRemoveButton = facts.showsRemoveButton;
    isRemoveButtonHovered = facts.view.isDeleteButtonHovered;
}

void SlotAnimation::resolvePicture(const Shortcut& shortcut, IconCache& icons)
{
    IconSource source = iconSourceOf(shortcut);
    if (iconResolved && source == iconSource)
        return;
    icon = resolveIcon(source, icons);
    iconSource = std::move(source);
    iconResolved = true;
}

struct RingFrameBuilder::State {
    State(AnimationEngine& engine_, IconCache& icons_)
        : engine(engine_)
        , icons(icons_)
        , backgroundOpen(engine_)
        , closeButtonOpen(engine_)
        , closeButtonHover(engine_)
        , label(engine_)
    {
    }

    // One step per shown slot for its animations and one for its layout, in paint order.
    void updateSlots(const AppSettings& settings, bool animatingChanged);
    SlotColours slotColoursOf(const AppSettings& settings);
    void animateSlot(SlotAnimation& slot, const SlotPlacement::Slot& placed, const SlotFacts& facts, bool isNew,
                     bool animatingChanged);
    void layOutSlot(SlotAnimation& slot, const SlotPlacement::Slot& placed, const SlotFacts& facts,
                    const SlotColours& colours);
    // Forgets the slots this update did not show.
    void dropUnseenSlots();
    void stopFinishedSpinners();

    AnimationEngine& engine;
    IconCache& icons;
    QObject housekeeping;

    RingViewInputs inputs;
    bool started = false;

    std::optional<PlacementKey> placementKey;
    std::optional<SlotPlacement> placement;

    ParsedColour backgroundCircleColour;
    ParsedColour iconBackgroundColour;
    ParsedColour focusCustomColour;
    ParsedColour keyCapColour;

    AnimatedValue backgroundOpen;
    AnimatedValue closeButtonOpen;
    AnimatedValue closeButtonHover;
    AnimatedValue label;

    Look look;
    RingFrame::BackgroundCircle background;
    RingFrame::CloseButton closeButton;
    RingFrame::HoverLabel labelLayout;
    Opening backgroundOpening;
    Opening closeButtonOpening;
    bool labelPresent = false;

    std::map<QUuid, std::unique_ptr<SlotAnimation>> slotAnimations;
    // The drawn slots in paint order.
    std::vector<SlotAnimation*> order;
};

RingFrameBuilder::RingFrameBuilder(AnimationEngine& engine, IconCache& icons)
    : m_state(std::make_unique<State>(engine, icons))
{
    // A launching cover that has faded out stops turning its spinner, so an idle ring lets the
    // engine's frame timer stop.
    QObject::connect(&engine, &AnimationEngine::frame, &m_state->housekeeping,
                     [state = m_state.get()] { state->stopFinishedSpinners(); });
}

RingFrameBuilder::~RingFrameBuilder() = default;

const RingViewInputs& RingFrameBuilder::inputs() const
{
    return m_state->inputs;
}

void RingFrameBuilder::State::stopFinishedSpinners()
{
    for (auto& [id, slot] : slotAnimations) {
        if (slot->spinner.isMoving() && !slot->cover.isMoving() && slot->cover.target() <= 0.0)
            slot->spinner.setValue(0.0);
    }
}

void RingFrameBuilder::update(const RingViewInputs& newInputs)
{
    State& st = *m_state;
    const bool animatingChanged = st.started && newInputs.isAnimating != st.inputs.isAnimating;
    const bool wasAnimating = st.started ? st.inputs.isAnimating : newInputs.isAnimating;
    const bool closeHoverChanged = st.started && newInputs.isCloseButtonHovered != st.inputs.isCloseButtonHovered;
    st.inputs = newInputs;
    const RingViewInputs& in = st.inputs;

    // The defaults stand in for a missing record; the stand-in lives for this update only.
    const std::shared_ptr<AppSettings> settings = in.settings ? in.settings : SettingsDefaults::makeRecord();
    const RingMetrics metrics = RingMetrics::fromSettings(settings.get());
    st.look = lookOf(*settings, metrics);
    const Look& look = st.look;
    const double s = look.s;
    const QPointF centre(in.canvasSize.width() / 2.0, in.canvasSize.height() / 2.0);

    PlacementKey key = placementKeyOf(in, metrics);
    if (!st.placementKey || !(*st.placementKey == key)) {
        st.placement.emplace(in.rings, in.shortcuts, in.temporaryPositions, metrics, centre);
        st.placementKey = std::move(key);
    }

    // Background circle and close button: their opening follows isAnimating.
    st.backgroundOpening = backgroundOpening(look.animationType);
    st.closeButtonOpening = closeButtonOpening(look.animationType);
    if (!st.started) {
        st.backgroundOpen.setValue(wasAnimating ? 1.0 : 0.0);
        st.closeButtonOpen.setValue(wasAnimating ? 1.0 : 0.0);
        st.closeButtonHover.setValue(in.isCloseButtonHovered ? 1.0 : 0.0);
    }
    if (animatingChanged) {
        // The model closes the ring inside an animation of zero duration: closing jumps.
        if (in.isAnimating) {
            st.backgroundOpen.animateTo(1.0, st.backgroundOpening.curve);
            st.closeButtonOpen.animateTo(1.0, st.closeButtonOpening.curve);
        } else {
            st.backgroundOpen.setValue(0.0);
            st.closeButtonOpen.setValue(0.0);
        }
    }
    if (closeHoverChanged)
        st.closeButtonHover.animateTo(in.isCloseButtonHovered ? 1.0 : 0.0, AnimationCurve::spring(0.3, 0.6));

    st.background = {};
    st.background.present = look.showBackgroundCircle;
    st.background.centre = centre;
    st.background.diameter = backgroundCircleSide * s * look.backgroundCircleScale;
    st.background.color = st.backgroundCircleColour.of(settings->backgroundCircleColor());

    st.closeButton = {};
    st.closeButton.present = look.showCloseButton;
    st.closeButton.centre = centre;
    st.closeButton.diameter = closeButtonSide * s * look.closeButtonScale;
    st.closeButton.glyphSize = closeButtonGlyph * s * look.closeButtonScale;

    // The hover label: an empty name is no name. Its coming and going fades and scales with the
    // same spring that carries a change of the name.
    const bool labelPresent =
        in.isMenuAnimationComplete && look.labelOnHover && in.hoveredShortcutName && !in.hoveredShortcutName->isEmpty();
    if (labelPresent) {
        st.labelLayout.text = *in.hoveredShortcutName;
        if (!st.labelPresent)
            st.label.animateTo(1.0, nameSpring());
    } else if (st.labelPresent) {
        st.label.animateTo(0.0, nameSpring());
    }
    st.labelPresent = labelPresent;
    st.labelLayout.centre = centre;
    st.labelLayout.fontSize = labelFontSize * s;
    st.labelLayout.paddingX = labelPaddingX * s;
    st.labelLayout.paddingY = labelPaddingY * s;
    st.labelLayout.capsuleColor =
        in.isDarkAppearance ? QColor::fromRgbF(0, 0, 0, 0.7f) : QColor::fromRgbF(1, 1, 1, 0.85f);
    st.labelLayout.textColor = in.primaryTextColor;

    st.updateSlots(*settings, animatingChanged);
    st.started = true;
}

void RingFrameBuilder::State::updateSlots(const AppSettings& settings, bool animatingChanged)
{
    const SlotColours colours = slotColoursOf(settings);
    for (auto& [id, slot] : slotAnimations)
        slot->seen = false;
    order.clear();

    for (const SlotPlacement::Slot& placed : placement->shortcutSlots()) {
        if (!placed.drawn)
            continue;
        auto& owned = slotAnimations[placed.shortcut->id()];
        const bool isNew = !owned;
        if (isNew)
            owned = std::make_unique<SlotAnimation>(engine);
        SlotAnimation& slot = *owned;
        if (slot.seen)
            continue; // the list holds this shortcut twice; the first one is drawn
        slot.seen = true;
        const SlotFacts facts = slotFactsOf(placed, inputs, look);
        animateSlot(slot, placed, facts, isNew, animatingChanged);
        layOutSlot(slot, placed, facts, colours);
        order.push_back(&slot);
    }

    dropUnseenSlots();
    std::stable_sort(order.begin(), order.end(),
                     [](const SlotAnimation* x, const SlotAnimation* y) { return x->layout.z < y->layout.z; });
    stopFinishedSpinners();
}

SlotColours RingFrameBuilder::State::slotColoursOf(const AppSettings& settings)
{
    SlotColours colours;
    colours.focus = look.customFocusColour ? focusCustomColour.of(settings.focusRingCustomColor()) : inputs.accentColor;
    colours.iconBackground = iconBackgroundColour.of(settings.iconBackgroundColor());
    const std::optional<QString> keyColourText = settings.launchKeyBadgeColor();
    colours.keyCap =
        keyColourText && !keyColourText->isEmpty() ? keyCapColour.of(*keyColourText) : QColor(Qt::transparent);
    colours.dropTarget = colorFromString(QStringLiteral("blue"));
    return colours;
}

void RingFrameBuilder::State::animateSlot(SlotAnimation& slot, const SlotPlacement::Slot& placed,
                                          const SlotFacts& facts, bool isNew, bool animatingChanged)
{
    const bool isAnimating = inputs.isAnimating;
    if (isNew) {
        // Open or closed as the other slots were before this update.
        const double openness = animatingChanged ? (isAnimating ? 0.0 : 1.0) : (isAnimating ? 1.0 : 0.0);
        slot.start(placed.point, openness, facts);
    } else if (placed.point != slot.placeTarget) {
        slot.moveTo(placed.point, inputs.isTogglingFilter);
    }
    slot.updateOpening(slotOpening(look.animationType, placed.slotIndex), look.animationType == AnimationType::fanOut,
                       animatingChanged, isAnimating);
    slot.updateFocusScale(facts, look, isNew);
    slot.updatePulse(facts, isNew);
    slot.updateLongPress(facts);
    slot.updateBadge(facts);
    slot.updateRemoveButton(facts);
    slot.updateLaunchingCover(facts);
    slot.remember(facts);
}

void RingFrameBuilder::State::layOutSlot(SlotAnimation& slot, const SlotPlacement::Slot& placed, const SlotFacts& facts,
                                         const SlotColours& colours)
{
    slot.resolvePicture(*placed.shortcut, icons);
    RingFrame::Slot& l = slot.layout;
    layOutIdentity(l, placed, facts);
    layOutIconBackground(l, facts, look, colours);
    layOutFocusRing(l, facts, look, colours.focus);
    layOutIcon(l, slot.icon, look, facts.f);
    layOutKeyCap(l, *placed.shortcut, facts, look, colours.keyCap);
    layOutRunningDot(l, facts, look);
    layOutPressAndLaunch(l, facts, look, inputs.accentColor);
    slot.settledSide = settledSideOf(l, facts, look);
}

void RingFrameBuilder::State::dropUnseenSlots()
{
    for (auto it = slotAnimations.begin(); it != slotAnimations.end();) {
        if (it->second->seen)
            ++it;
        else
            it = slotAnimations.erase(it);
    }
}

RingFrame RingFrameBuilder::frame() const
{
    const State& st = *m_state;
    RingFrame frame;
    frame.canvasSize = st.inputs.canvasSize;
    frame.centre = QPointF(frame.canvasSize.width() / 2.0, frame.canvasSize.height() / 2.0);
    frame.isDarkAppearance = st.inputs.isDarkAppearance;
    frame.isMoving = st.engine.isMoving();

    if (st.background.present) {
        frame.background = st.background;
        const double open = st.backgroundOpen.value();
        const double closed = st.backgroundOpening.closedScale;
        frame.background.scale = closed + (1.0 - closed) * open;
        frame.background.opacity = clamp01(open);
    }

    if (st.closeButton.present) {
        frame.closeButton = st.closeButton;
        const double open = st.closeButtonOpen.value();
        const double closed = st.closeButtonOpening.closedScale;
        const double hover = st.closeButtonHover.value();
        frame.closeButton.scale = (closed + (1.0 - closed) * open) * (1.0 + 0.1 * hover);
        frame.closeButton.opacity = clamp01(open);
        frame.closeButton.materialOpacity = clamp01(hover);
        frame.closeButton.redTintOpacity = 0.3 * clamp01(hover);
    }

    if (st.label.target() > 0.0 || st.label.isMoving()) {
        frame.label = st.labelLayout;
        frame.label.present = true;
        frame.label.scale = std::max(st.label.value(), 0.0);
        frame.label.opacity = clamp01(st.label.value());
    }

    frame.slotLayers.reserve(st.order.size());
    for (const SlotAnimation* a : st.order) {
        RingFrame::Slot& slot = frame.slotLayers.emplace_back(a->layout);
        const double open = a->open.value();
        QPointF centre = a->place.value();
        if (a->fansOut)
            centre += (frame.centre - a->placeTarget) * (1.0 - open);
        slot.centre = centre;
        slot.scale = (a->closedScale + (1.0 - a->closedScale) * open) * a->focusScale.value();
        slot.opacity = clamp01(open);
        slot.icon.pulseScale = a->pulse.value();
        slot.stackSide = a->settledSide;

        if (slot.badge && (a->badge.target() > 0.0 || a->badge.isMoving())) {
            const double shown = a->badge.value();
            slot.badge->scale = std::max(0.4 + 0.6 * shown, 0.0);
            slot.badge->opacity = clamp01(shown);
        } else {
            slot.badge.reset();
        }

        if (a->removeButton.target() > 0.0 || a->removeButton.isMoving()) {
            slot.deleteButton->opacity = clamp01(a->removeButton.value());
            slot.deleteButton->hoverProgress = clamp01(a->removeButtonHover.value());
        } else {
            slot.deleteButton.reset();
        }

        if (slot.longPressRing)
            slot.longPressRing->progress = clamp01(a->longPress.value());

        if (a->cover.target() > 0.0 || a->cover.isMoving()) {
            slot.launchingCover->opacity = clamp01(a->cover.value());
            slot.launchingCover->spinnerAngle = a->spinner.value();
            slot.stackSide = std::max(slot.stackSide, slot.launchingCover->diameter);
        } else {
            slot.launchingCover.reset();
        }
    }
    return frame;
}

} // namespace quorbi
